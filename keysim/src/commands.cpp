// The key's side of each command. Positions below are those of the command bytes: position p
// is request[p - 1] (position 0, the report id, is not part of the request).
#include <algorithm>
#include <optional>

#include "keysim/block_runner.h"
#include "keysim/des_block.h"
#include "keysim/key_state.h"

namespace keysim {
namespace {

using Answer = std::array<std::uint8_t, kAnswerLength>;

constexpr std::uint8_t kDone = 0;
constexpr std::uint8_t kRefused = 1;          // unknown command, or not for this key
constexpr std::uint8_t kMemoryDone = 0x55;    // memory and protected-area commands
constexpr std::uint8_t kProtectedRefused = 0xFF;
constexpr std::uint8_t kWriteAcknowledged = 1;
constexpr std::size_t kMaxProtectedRead = 16;
constexpr std::size_t kMaxProtectedWrite = 6;

class Request {
 public:
  explicit Request(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t at(std::size_t position) const {
    return position >= 1 && position <= bytes_.size() ? bytes_[position - 1] : 0;
  }
  template <std::size_t N>
  std::array<std::uint8_t, N> range(std::size_t first) const {
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = at(first + i);
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

Answer status_only(std::uint8_t status) {
  Answer answer{};
  answer[0] = status;
  return answer;
}

void put_u32(Answer& answer, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) answer[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

template <std::size_t N>
void put_bytes(Answer& answer, std::size_t at, const std::array<std::uint8_t, N>& bytes) {
  std::copy(bytes.begin(), bytes.end(), answer.begin() + static_cast<std::ptrdiff_t>(at));
}

Answer id_version(const KeyState& key) {
  Answer answer = status_only(kDone);
  answer[1] = key.version;
  put_u32(answer, 2, key.id);
  return answer;
}

Answer type_ids(const KeyState& key) {
  Answer answer = status_only(kDone);
  answer[1] = key.type;
  put_u32(answer, 2, key.id1);
  put_u32(answer, 6, key.id2);
  return answer;
}

// Commands 0x03 and 0x05: block at 4..19, registers at 20..23.
Registers request_registers(const Request& request) { return request.range<4>(20); }

Answer run_plain(const Request& request) {
  const auto block = request.range<kBlockSize>(4);
  Registers registers = request_registers(request);
  run_block_plain(block, registers);
  Answer answer = status_only(kDone);
  put_bytes(answer, 1, registers);
  return answer;
}

Answer run_with_jumps(const KeyState& key, const Request& request) {
  if (key.type != kJumpKeyType) return status_only(kRefused);
  const auto block = request.range<kBlockSize>(4);
  Registers registers = request_registers(request);
  const JumpRunResult result = run_block_from(block, registers, request.at(2));
  Answer answer = status_only(kDone);
  put_bytes(answer, 1, registers);
  answer[5] = static_cast<std::uint8_t>(result.flow);
  answer[6] = static_cast<std::uint8_t>(result.offset);
  answer[7] = result.position;
  return answer;
}

Answer decrypt8(const Request& request) {
  const auto key = request.range<8>(4);
  const auto input = request.range<8>(12);
  Answer answer = status_only(kDone);
  put_bytes(answer, 1, des_decrypt_block(key, input));
  return answer;
}

// Memory address from the prefix at position 4 (low page, high page) and the low byte at 5.
std::optional<std::size_t> memory_address(const Request& request, std::uint8_t low_page,
                                          std::uint8_t high_page) {
  const std::uint8_t prefix = request.at(4);
  const std::size_t low = request.at(5);
  if (prefix == low_page) return low;
  if (prefix == high_page) return 256 + low;
  return std::nullopt;
}

Answer read_byte(const KeyState& key, const Request& request) {
  const auto address = memory_address(request, 0x80, 0xA0);
  if (!address) return status_only(kRefused);
  Answer answer = status_only(kMemoryDone);
  answer[1] = key.memory[*address];
  return answer;
}

Answer write_byte(KeyState& key, const Request& request) {
  const auto address = memory_address(request, 0x40, 0x60);
  if (!address) return status_only(kRefused);
  key.memory[*address] = request.at(6);
  Answer answer = status_only(kMemoryDone);
  answer[1] = kWriteAcknowledged;
  return answer;
}

bool password_matches(const KeyState& key, const std::array<std::uint8_t, kPasswordLength>& password,
                      std::size_t password_address) {
  return std::equal(password.begin(), password.end(),
                    key.protected_area.begin() + static_cast<std::ptrdiff_t>(password_address));
}

// 0xF3: password at 4..11, address at 12, count at 13 (1 to 16); only data bytes are readable.
Answer read_protected(const KeyState& key, const Request& request) {
  if (key.type != kClockKeyType) return status_only(kRefused);
  const std::size_t address = request.at(12);
  const std::size_t count = request.at(13);
  if (count == 0 || count > kMaxProtectedRead || address + count > kProtectedDataSize ||
      !password_matches(key, request.range<kPasswordLength>(4), kReadPasswordAddress))
    return status_only(kProtectedRefused);
  Answer answer = status_only(kMemoryDone);
  std::copy_n(key.protected_area.begin() + static_cast<std::ptrdiff_t>(address), count, answer.begin() + 1);
  return answer;
}

// 0xF4: password at 4..11, address at 12, count at 13 (1 to 6), data at 14..19. Data and the
// write password (0-35) are changed under the write password, the read password (36-43)
// under itself; a write that crosses from one to the other is refused.
Answer write_protected(KeyState& key, const Request& request) {
  if (key.type != kClockKeyType) return status_only(kRefused);
  const std::size_t address = request.at(12);
  const std::size_t count = request.at(13);
  if (count == 0 || count > kMaxProtectedWrite || address + count > kProtectedSize)
    return status_only(kProtectedRefused);
  const std::size_t last = address + count - 1;
  const bool write_region = last < kReadPasswordAddress;
  const bool read_region = address >= kReadPasswordAddress;
  if (!write_region && !read_region) return status_only(kProtectedRefused);
  const auto password = request.range<kPasswordLength>(4);
  if (!password_matches(key, password, write_region ? kWritePasswordAddress : kReadPasswordAddress))
    return status_only(kProtectedRefused);
  for (std::size_t i = 0; i < count; ++i) key.protected_area[address + i] = request.at(14 + i);
  return status_only(kMemoryDone);
}

// Master key 0x06: K = k1 then k2 (positions 4..11, most significant byte first), data 12..19;
// the enciphered data go to r2..r9.
Answer encrypt8(const Request& request) {
  const auto key = request.range<8>(4);
  const auto data = request.range<8>(12);
  Answer answer = status_only(kDone);
  put_bytes(answer, 2, des_encrypt_block(key, data));
  return answer;
}

Answer user_key_answer(KeyState& key, const Request& request) {
  switch (request.at(3)) {
    case 0x01: return id_version(key);
    case 0x02: return type_ids(key);
    case 0x03: return run_plain(request);
    case 0x04: return decrypt8(request);
    case 0x05: return run_with_jumps(key, request);
    case 0x10: return read_byte(key, request);
    case 0x11: return write_byte(key, request);
    case 0xF3: return read_protected(key, request);
    case 0xF4: return write_protected(key, request);
    default: return status_only(kRefused);
  }
}

Answer master_key_answer(const KeyState& key, const Request& request) {
  switch (request.at(3)) {
    case 0x01: return id_version(key);
    case 0x06: return encrypt8(request);
    default: return status_only(kRefused);
  }
}

}  // namespace

std::array<std::uint8_t, kAnswerLength> answer_command(KeyState& key, std::span<const std::uint8_t> request) {
  const Request parsed(request);
  return key.kind == KeyKind::Master ? master_key_answer(key, parsed) : user_key_answer(key, parsed);
}

}  // namespace keysim
