// A user key as the block runners see it: its lock and the four device commands that runs
// need. Each library binds it to its own transport and lock; the runners decide where the
// lock is held and how often a command is tried, so every binding follows the same policy.
#pragma once
#include <array>
#include <cstdint>

#include "keycore/user_key_commands.h"

namespace keyaccess::runs {

inline constexpr int kBlockBytes = 16;
inline constexpr int kPieceBytes = 8;  // one decipher command
inline constexpr int kSlotsPerBlock = 8;

// Cipher key of the decipher command, most significant byte of each half first.
using DecodeKey = std::array<std::uint8_t, 8>;

class BlockKey {
 public:
  virtual ~BlockKey() = default;

  // The key's cross-process lock, waited for without a time-out. The runners take it once
  // per device command together with that command's tries, and never hold it on return.
  // lock() is false when the lock cannot be taken: the command is then not issued.
  [[nodiscard]] virtual bool lock() = 0;
  virtual void unlock() = 0;

  // Device commands, called with the lock held. Each returns 0 or a negative code and
  // writes its outputs only when it returns 0.
  // Type query (command 0x02): the key's type byte.
  virtual int get_type(std::int32_t& type) = 0;
  // Plain block run (command 0x03): 16 block bytes on the registers.
  virtual int run_block(const std::uint8_t* block, KeyRegisters& registers) = 0;
  // Block run with jumps (command 0x05) from start_slot; flow, offset and position as the
  // key reports them.
  virtual int run_block_ex(const std::uint8_t* block, KeyRegisters& registers,
                           std::uint8_t start_slot, BlockFlow& flow) = 0;
  // Decipher command (command 0x04): 8 bytes of input under the 8-byte key into output.
  virtual int decrypt8(const std::uint8_t* key, const std::uint8_t* input,
                       std::uint8_t* output) = 0;
};

}  // namespace keyaccess::runs
