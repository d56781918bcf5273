// The user key's commands: request bytes, reply checks and status rules. Each returns 0 or
// a negative code and writes its outputs only when it returns 0.
#pragma once
#include <cstdint>

#include "keycore/key_transport.h"

namespace keyaccess {

inline constexpr int kMemorySize = 512;
inline constexpr int kProtectedDataSize = 28;
inline constexpr int kProtectedReadPiece = 16;
inline constexpr int kProtectedWritePiece = 6;
// The protected area: data 0-27, write password 28-35, read password 36-43.
inline constexpr int kProtectedAreaSize = 44;
inline constexpr int kWritePasswordAddress = 28;
inline constexpr int kReadPasswordAddress = 36;
inline constexpr int kPasswordSize = 8;

struct KeyRegisters {
  std::uint8_t a = 0, b = 0, c = 0, d = 0;
  bool operator==(const KeyRegisters&) const = default;
};

// What a block run on a jump-capable key reports besides the registers.
struct BlockFlow {
  std::int32_t flow = 0;     // 0 ran to its end, 2 the set ended, otherwise a jump
  std::int8_t offset = 0;    // jump offset in slots
  std::uint8_t position = 0; // 2s+1 of the jumping slot s
};

class UserKeyCommands {
 public:
  explicit UserKeyCommands(KeyTransport& transport) : transport_(transport) {}

  int get_id_version(std::int32_t& id, std::int32_t& version, const char* key_path);
  int get_type_ids(std::int32_t& id1, std::int32_t& id2, std::int32_t& type, const char* key_path);
  int run_block(const std::uint8_t* block, KeyRegisters& registers, const char* key_path);
  int decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output,
               const char* key_path);
  int run_block_ex(const std::uint8_t* block, KeyRegisters& registers, const char* key_path,
                   std::uint8_t start_slot, BlockFlow& flow);
  int read_byte(std::uint8_t& value, std::int16_t address, const char* key_path);
  int write_byte(std::uint8_t value, std::int16_t address, const char* key_path);
  int read_protected(std::uint8_t* data, std::int16_t address, std::int16_t count,
                     const std::uint8_t* password, const char* key_path);
  int read_last_result(KeyRegisters& registers, const char* key_path);
  // Writes count (1-6) bytes of data at address in the protected area (data or a password
  // half), authorised by password. Clock keys only; other keys answer neither 0x55 nor 0xFF.
  int write_protected(const std::uint8_t* data, std::int16_t address, std::int16_t count,
                      const std::uint8_t* password, const char* key_path);

  KeyTransport& transport() { return transport_; }

 private:
  int run_block_command(std::uint8_t code, std::uint8_t header2, const std::uint8_t* block,
                        const KeyRegisters& registers, const char* key_path, std::uint8_t* reply,
                        std::size_t m);

  KeyTransport& transport_;
};

}  // namespace keyaccess
