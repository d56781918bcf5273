#include "masterkey/master_key_commands.h"

#include <algorithm>
#include <array>

namespace masterkey {
namespace {

using Command = std::array<std::uint8_t, 20>;  // positions 0..19; position 0 is never sent
using Reply = std::array<std::uint8_t, 11>;

// The encipher command refuses only with this status; any other status carries data.
constexpr std::uint8_t kEncipherRefused = 1;

void put_be32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::int32_t read_be32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                   std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]));
}

}  // namespace

int MasterKeyCommands::get_id_version(std::int32_t& id, std::int32_t& version) {
  // Header: the command counts 1 byte, the answer 5 bytes after the status.
  Command c{0, 0x01, 0x05, 0x01};
  Reply r{};
  if (int rc = transport_.exchange(nullptr, c.data(), 3, r.data(), 6)) return rc;
  if (r[0] != 0) return keyaccess::kKeyRefused;
  version = r[1];
  id = read_be32(&r[2]);
  return 0;
}

int MasterKeyCommands::encipher(std::uint32_t k1, std::uint32_t k2, std::span<std::uint8_t, 8> data) {
  // Header: the command and its payload count 17 bytes, the answer 10 after the status.
  Command c{0, 0x11, 0x0A, 0x06};
  put_be32(&c[4], k1);
  put_be32(&c[8], k2);
  std::copy(data.begin(), data.end(), c.begin() + 12);
  Reply r{};
  if (int rc = transport_.exchange(nullptr, c.data(), 19, r.data(), 11)) return rc;
  if (r[0] == kEncipherRefused) return keyaccess::kKeyRefused;
  std::copy(r.begin() + 2, r.begin() + 10, data.begin());
  return 0;
}

}  // namespace masterkey
