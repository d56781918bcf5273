/*
 * Splits transfers to the protected area into pieces that one command can carry, and changes a
 * password in two dependent writes. Reads and writes share the range check and the piece loop, and
 * differ in piece size and command. The password change goes past both, since its addresses lie
 * outside the data bytes.
 */
#include "keycore/protected_area.h"

#include <array>
#include <cstring>

namespace keyaccess {

namespace {

// Runs f(offset, count) over length bytes in whole pieces, then the rest; stops at the
// first failure.
template <class F>
int in_pieces(int length, int piece, F&& f) {
  // 20 bytes in pieces of 16 become f(0, 16) and f(16, 4). With a length of 0 or less neither the
  // loop nor the rest runs, and the result is 0.
  int offset = 0;
  for (; offset + piece <= length; offset += piece)
    if (int rc = f(offset, piece)) return rc;
  if (offset < length) return f(offset, length - offset);
  return 0;
}

}  // namespace

int check_protected_range(std::int16_t address, std::int16_t length) {
  // The sum is formed in int, so two 16-bit values cannot overflow it. 27 + 1 passes, 27 + 2 does
  // not. A negative length can pass here and then moves nothing.
  return address < 0 || address + length > kProtectedDataSize ? kAddressOutOfRange : 0;
}

int read_protected_area(UserKeyCommands& key, std::uint8_t* out, std::int16_t address,
                        std::int16_t length, const std::uint8_t* password, const char* key_path) {
  if (int rc = check_protected_range(address, length)) return rc;
  return in_pieces(length, kProtectedReadPiece, [&](int offset, int count) {
    return key.read_protected(out + offset, std::int16_t(address + offset), std::int16_t(count),
                              password, key_path);
  });
}

int write_protected_area(UserKeyCommands& key, const std::uint8_t* data, std::int16_t address,
                         std::int16_t length, const std::uint8_t* password, const char* key_path) {
  if (int rc = check_protected_range(address, length)) return rc;
  return in_pieces(length, kProtectedWritePiece, [&](int offset, int count) {
    return key.write_protected(data + offset, std::int16_t(address + offset), std::int16_t(count),
                               password, key_path);
  });
}

int change_protected_password(UserKeyCommands& key, const std::uint8_t* old_password,
                              const std::uint8_t* new_password, std::int16_t password_address,
                              const char* key_path) {
  // The range check is not used here, so this comparison alone limits where the writes below can
  // go.
  if (password_address != kWritePasswordAddress && password_address != kReadPasswordAddress)
    return kAddressOutOfRange;
  // The whole password is longer than one write piece of 6 bytes, hence two writes of 4.
  constexpr int kHalf = kPasswordSize / 2;
  if (int rc = key.write_protected(new_password, password_address, kHalf, old_password, key_path))
    return rc;
  // From here on the key holds the new first half in front of the old second half.
  std::array<std::uint8_t, kPasswordSize> half_changed;
  std::memcpy(half_changed.data(), new_password, kHalf);
  std::memcpy(half_changed.data() + kHalf, old_password + kHalf, kHalf);
  // The codes of the single tries are not passed on. After the last one the caller gets a code
  // that differs from a first-half failure, because by now the first half has been written.
  for (int attempt = 0; attempt < kSecondHalfTries; ++attempt)
    if (key.write_protected(new_password + kHalf, std::int16_t(password_address + kHalf), kHalf,
                            half_changed.data(), key_path) == 0)
      return 0;
  return kPasswordMayBeHalfChanged;
}

}  // namespace keyaccess
