// The one service every deciphering routine needs: one 8-byte piece deciphered under an
// 8-byte key. The key-access library implements it with the user key's decipher command;
// other libraries bring their own device.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace keyaccess {

inline constexpr std::size_t kPieceSize = 8;
using CipherKey = std::array<std::uint8_t, 8>;

class PieceDecipherer {
 public:
  virtual ~PieceDecipherer() = default;
  // Deciphers in (8 bytes) into out (8 bytes; may be the same bytes as in), with whatever
  // hold and tries the device asks for. 0 or a negative code; out is written only on 0.
  virtual int decipher_piece(const CipherKey& key, const std::uint8_t* in, std::uint8_t* out) = 0;
};

}  // namespace keyaccess
