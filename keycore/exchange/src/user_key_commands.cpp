/*
 * Builds each request in a zeroed array, hands it to the transport and judges the reply by its
 * status bytes. Because position 0 is never sent, the count given to exchange is also the index of
 * the last position sent. A transport failure is returned unchanged, before the reply is looked
 * at. Caller outputs are assigned last, so a failed call leaves them as they were.
 */
#include "keycore/user_key_commands.h"

#include <array>
#include <cstring>

namespace keyaccess {

namespace {

using Command = std::array<std::uint8_t, 24>;  // positions 0..23; position 0 is never sent
using Reply = std::array<std::uint8_t, 32>;

std::int32_t read_be32(const std::uint8_t* p) {
  // The bytes are widened to unsigned first, so a set top bit is not shifted into a signed value:
  // 00 00 01 02 gives 258 and FF FF FF FE gives -2.
  return std::int32_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                      std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]));
}

// Memory commands address the two 256-byte pages with a prefix byte.
std::uint8_t page_prefix(std::int16_t address, std::uint8_t low_page, std::uint8_t high_page) {
  return address < 256 ? low_page : high_page;
}

}  // namespace

int UserKeyCommands::get_id_version(std::int32_t& id, std::int32_t& version, const char* key_path) {
  Command c{0, 0x01, 0x05, 0x01};
  Reply r{};
  // Six bytes come back: the status, the version and the four id bytes.
  if (int rc = transport_.exchange(key_path, c.data(), 3, r.data(), 6)) return rc;
  if (r[0] != 0) return kKeyRefused;
  version = r[1];
  id = read_be32(&r[2]);
  return 0;
}

int UserKeyCommands::get_type_ids(std::int32_t& id1, std::int32_t& id2, std::int32_t& type,
                                  const char* key_path) {
  Command c{0, 0x01, 0x05, 0x02};
  Reply r{};
  if (int rc = transport_.exchange(key_path, c.data(), 3, r.data(), 10)) return rc;
  if (r[0] != 0) return kKeyRefused;
  type = r[1];
  id1 = read_be32(&r[2]);
  id2 = read_be32(&r[6]);
  return 0;
}

// Shared by run_block and run_block_ex, which differ in code, header2 and reply length. block must
// have 16 readable bytes; they fill positions 4-19, and the registers take 20-23, the end of the
// array.
int UserKeyCommands::run_block_command(std::uint8_t code, std::uint8_t header2,
                                       const std::uint8_t* block, const KeyRegisters& registers,
                                       const char* key_path, std::uint8_t* reply, std::size_t m) {
  Command c{0, 0x15, header2, code};
  std::memcpy(&c[4], block, 16);
  c[20] = registers.a;
  c[21] = registers.b;
  c[22] = registers.c;
  c[23] = registers.d;
  if (int rc = transport_.exchange(key_path, c.data(), 23, reply, m)) return rc;
  return reply[0] != 0 ? kKeyRefused : 0;
}

int UserKeyCommands::run_block(const std::uint8_t* block, KeyRegisters& registers, const char* key_path) {
  Reply r{};
  if (int rc = run_block_command(0x03, 0x08, block, registers, key_path, r.data(), 5)) return rc;
  registers = {r[1], r[2], r[3], r[4]};
  return 0;
}

int UserKeyCommands::run_block_ex(const std::uint8_t* block, KeyRegisters& registers,
                                  const char* key_path, std::uint8_t start_slot, BlockFlow& flow) {
  Reply r{};
  if (int rc = run_block_command(0x05, start_slot, block, registers, key_path, r.data(), 8)) return rc;
  registers = {r[1], r[2], r[3], r[4]};
  // r[6] is reinterpreted as signed, so 0xFE is a jump offset of -2 slots.
  flow = {r[5], std::int8_t(r[6]), r[7]};
  return 0;
}

// key and input are 8 bytes each. Both are copied into the request before the exchange and output
// is written after it, so output may be the same buffer as input.
int UserKeyCommands::decrypt8(const std::uint8_t* key, const std::uint8_t* input,
                              std::uint8_t* output, const char* key_path) {
  Command c{0, 0x11, 0x08, 0x04};
  std::memcpy(&c[4], key, 8);
  std::memcpy(&c[12], input, 8);
  Reply r{};
  if (int rc = transport_.exchange(key_path, c.data(), 19, r.data(), 9)) return rc;
  if (r[0] != 0) return kKeyRefused;
  std::memcpy(output, &r[1], 8);
  return 0;
}

int UserKeyCommands::read_byte(std::uint8_t& value, std::int16_t address, const char* key_path) {
  if (address < 0 || address >= kMemorySize) return kAddressOutOfRange;
  // Address 300 becomes the high-page prefix 0xA0 and the low byte 44.
  Command c{0, 0x07, 0x08, 0x10, page_prefix(address, 0x80, 0xA0), std::uint8_t(address & 0xFF)};
  Reply r{};
  if (int rc = transport_.exchange(key_path, c.data(), 7, r.data(), 2)) return rc;
  if (r[0] != 0x55) return kReadRefused;
  value = r[1];
  return 0;
}

int UserKeyCommands::write_byte(std::uint8_t value, std::int16_t address, const char* key_path) {
  if (address < 0 || address >= kMemorySize) return kAddressOutOfRange;
  Command c{0, 0x07, 0x08, 0x11, page_prefix(address, 0x40, 0x60), std::uint8_t(address & 0xFF), value};
  Reply r{};
  if (int rc = transport_.exchange(key_path, c.data(), 7, r.data(), 2)) return rc;
  // The acknowledgement is the second reply byte, unlike in read_byte, where the status comes
  // first and the value second.
  return r[1] == 1 ? 0 : kWriteNotAcknowledged;
}

int UserKeyCommands::read_protected(std::uint8_t* data, std::int16_t address, std::int16_t count,
                                    const std::uint8_t* password, const char* key_path) {
  // A count of 0 or less would ask the key for nothing and read a reply of one byte.
  if (address < 0 || count <= 0 || address + count > kProtectedDataSize) return kAddressOutOfRange;
  // Tested after the range, so 17 bytes at address 0 give this code but 17 at address 20 count as
  // out of range. Reading all 28 bytes takes two calls, such as 16 and 12.
  if (count > kProtectedReadPiece) return kProtectedCountTooLarge;
  Command c{0, 0x11, std::uint8_t(count + 1), 0xF3};
  std::memcpy(&c[4], password, 8);
  c[12] = std::uint8_t(address);
  c[13] = std::uint8_t(count);
  Reply r{};
  // Positions 14-20 go out as zeros. The reply is the status plus count bytes, the same number as
  // in position 2.
  if (int rc = transport_.exchange(key_path, c.data(), 20, r.data(), std::size_t(count) + 1)) return rc;
  if (r[0] == 0xFF) return kProtectedReadRefused;
  if (r[0] != 0x55) return kReadRefused;
  std::memcpy(data, &r[1], std::size_t(count));
  return 0;
}

int UserKeyCommands::write_protected(const std::uint8_t* data, std::int16_t address,
                                     std::int16_t count, const std::uint8_t* password,
                                     const char* key_path) {
  // The limit is the whole area, passwords included: 4 bytes at 40 end exactly at 44. A full
  // 8-byte password needs two calls because of the piece limit below.
  if (address < 0 || count <= 0 || address + count > kProtectedAreaSize) return kAddressOutOfRange;
  if (count > kProtectedWritePiece) return kProtectedCountTooLarge;
  Command c{0, 0x11, 0x01, 0xF4};
  std::memcpy(&c[4], password, kPasswordSize);
  c[12] = std::uint8_t(address);
  c[13] = std::uint8_t(count);
  // At most 6 bytes, so the data ends at position 19, the last one sent; a shorter piece leaves
  // zeros behind it.
  std::memcpy(&c[14], data, std::size_t(count));
  Reply r{};
  if (int rc = transport_.exchange(key_path, c.data(), 19, r.data(), 1)) return rc;
  if (r[0] == 0xFF) return kProtectedWriteRefused;
  // A key without the protected area answers with some other status.
  if (r[0] != 0x55) return kWriteNotAcknowledged;
  return 0;
}

int UserKeyCommands::read_last_result(KeyRegisters& registers, const char* key_path) {
  Command c{};
  Reply r{};
  // With n == 0 no command goes out and the transport only reads the answer report, so this must
  // come before another command replaces the result.
  if (int rc = transport_.exchange(key_path, c.data(), 0, r.data(), 5)) return rc;
  registers = {r[1], r[2], r[3], r[4]};
  return 0;
}

}  // namespace keyaccess
