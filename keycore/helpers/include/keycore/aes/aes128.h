// AES with a 128-bit key (10 rounds) on single 16-byte blocks.
//
// Two engines give the same bytes: the processor's AES instructions where it has them,
// and portable code whose time and memory accesses depend on neither the key nor the data
// (no lookup tables, no branches on secret bytes). Each process picks the instructions
// when the processor offers them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace keyaccess::aes {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kKeySize = 16;
inline constexpr std::size_t kRounds = 10;

// Round keys in the byte order of the state, round 0 first.
using RoundKeys = std::array<std::uint8_t, kBlockSize * (kRounds + 1)>;

enum class Engine { Portable, CpuInstructions };

bool cpu_has_aes_instructions();
// The engine that Aes128 uses unless told otherwise.
Engine default_engine();
// For tests and benchmarks: makes every later Aes128 of the process use `engine` (the
// portable one when the processor lacks the instructions).
void set_default_engine(Engine engine);

class Aes128 {
 public:
  // Expands the schedules from the first 16 bytes at key, taken as they stand.
  explicit Aes128(const std::uint8_t* key, Engine engine = default_engine());
  ~Aes128();
  Aes128(const Aes128&) = delete;
  Aes128& operator=(const Aes128&) = delete;

  Engine engine() const { return engine_; }

  // in and out may be the same buffer; both hold blocks * 16 bytes.
  void encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;
  void decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const;

 private:
  Engine engine_;
  RoundKeys enc_{};
  // Equivalent inverse cipher: the rounds reversed, inner ones through InvMixColumns.
  RoundKeys dec_{};
};

}  // namespace keyaccess::aes
