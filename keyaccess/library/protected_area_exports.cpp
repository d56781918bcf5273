// The password-protected area of clock keys: data transfers and password changes.
#include <cstring>

#include "export_arguments.h"
#include "keycore/memory_strings.h"
#include "keycore/protected_area.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "protected_area.h"
#include "qorv_ex.h"

using namespace qorv_ex;

namespace qorv_ex {

int set_key_password(const char* old1, const char* old2, const char* new1, const char* new2,
                     const char* key_path, int password_address) {
  // Each password is put together from its two halves before the hold starts, and both outlive it,
  // so the pointers from data() stay good while the lambda runs.
  const keyaccess::CipherKey old_password = key_of(old1, old2);
  const keyaccess::CipherKey new_password = key_of(new1, new2);
  return KeyHold::hold([&] {
    return keyaccess::change_protected_password(KeyHold::commands(), old_password.data(), new_password.data(),
                                                low16(password_address), key_path);
  });
}

}  // namespace qorv_ex

namespace {

int read_area(std::uint8_t* out, std::int16_t addr, std::int16_t len, const char* h1, const char* h2,
              const char* key_path) {
  // The range check comes first, so its code wins even when len is 0: an empty read at a refused
  // address still reports the address.
  if (int rc = keyaccess::check_protected_range(addr, len)) return rc;
  const keyaccess::CipherKey password = key_of(h1, h2);
  // An empty transfer ends here without taking the key lock or reaching a key, so its 0 says
  // nothing about whether the password is right.
  if (len <= 0) return 0;
  return KeyHold::hold([&] {
    return keyaccess::read_protected_area(KeyHold::commands(), out, addr, len, password.data(), key_path);
  });
}

int write_area(const std::uint8_t* data, std::int16_t addr, std::int16_t len, const char* h1,
               const char* h2, const char* key_path) {
  if (int rc = keyaccess::check_protected_range(addr, len)) return rc;
  const keyaccess::CipherKey password = key_of(h1, h2);
  if (len <= 0) return 0;
  return KeyHold::hold([&] {
    return keyaccess::write_protected_area(KeyHold::commands(), data, addr, len, password.data(), key_path);
  });
}

// Tests only the upper end, in 64 bits so that the sum cannot wrap. A range that ends exactly at
// kProtectedDataSize passes, and a negative address or length is left to the range check in
// read_area and write_area.
bool beyond_data(std::int64_t addr, std::int64_t len) { return addr + len > keyaccess::kProtectedDataSize; }

}  // namespace

// Addresses and lengths count by their low 16 bits, here and in the requests. A negative
// length, or data or a text that no request can carry, is refused by the local checks
// before any key is reached, so a client answers it as a local call does.
QORV_EXPORT int NT_BReadEx(std::uint8_t* out, int addr, int len, const char* h1, const char* h2,
                           const char* KeyPath) {
  // Tested before the LAN branch, so a null gets the same answer in a client as in a local call.
  // KeyPath is not tested, and the request does not carry it: it counts only for a local key.
  if (any_null(out, h1, h2)) return kMissingArgument;
  if (lan::client_active())
    if (auto rc = lan::try_forward(lan::Code::NtBReadEx, {low16(addr), low16(len), h1, h2}, {lan::Out::bytes(out)}))
      return *rc;
  return read_area(out, low16(addr), low16(len), h1, h2, KeyPath);
}

QORV_EXPORT int NT_BWriteEx(const std::uint8_t* data, int addr, int len, const char* h1,
                            const char* h2, const char* KeyPath) {
  if (any_null(data, h1, h2)) return kMissingArgument;
  if (lan::client_active())
    if (auto rc = lan::try_forward(lan::Code::NtBWriteEx, {low16(addr), low16(len), h1, h2, data})) return *rc;
  return write_area(data, low16(addr), low16(len), h1, h2, KeyPath);
}

// The bytes as they are: zeros stay and no terminator is added.
QORV_EXPORT int NT_ReadString(char* out, int addr, int len, const char* h1, const char* h2,
                              const char* KeyPath) {
  if (any_null(out, h1, h2)) return kMissingArgument;
  if (lan::client_active())
    if (auto rc = lan::try_forward(lan::Code::NtReadString, {low16(addr), low16(len), h1, h2},
                                   {lan::Out::bytes(reinterpret_cast<std::uint8_t*>(out))}))
      return *rc;
  // Past the end, the two string exports answer kStringOutOfRange, while NT_BReadEx returns
  // whatever code the range check gives, so this test has to come before read_area.
  if (beyond_data(low16(addr), low16(len))) return keyaccess::kStringOutOfRange;
  return read_area(reinterpret_cast<std::uint8_t*>(out), low16(addr), low16(len), h1, h2, KeyPath);
}

QORV_EXPORT int NT_WriteString(const char* text, int addr, const char* h1, const char* h2,
                               const char* KeyPath) {
  if (any_null(text, h1, h2)) return kMissingArgument;
  if (lan::client_active())
    if (auto rc = lan::try_forward(lan::Code::NtWriteString, {addr, h1, h2, text})) return *rc;
  const std::size_t len = std::strlen(text);
  // The full length is tested before it is cut to 16 bits: a text of 65537 bytes would otherwise
  // count as 1.
  if (beyond_data(low16(addr), std::int64_t(len))) return keyaccess::kStringOutOfRange;
  // len can exceed 16 bits only with a negative address, which write_area refuses.
  if (int rc = write_area(reinterpret_cast<const std::uint8_t*>(text), low16(addr), low16(int(len)), h1,
                          h2, KeyPath))
    return rc;
  // Success gives the number of bytes written, not 0: the text abc returns 3, its terminator is
  // not stored, and an empty text returns 0.
  return int(len);
}

QORV_EXPORT int SetWritePassword(const char* old1, const char* old2, const char* new1,
                                 const char* new2, const char* KeyPath) {
  if (any_null(old1, old2, new1, new2)) return kMissingArgument;
  // Both password exports send the same request code; the address in the last field tells which
  // password is meant.
  if (lan::client_active())
    return lan::forward(lan::Code::SetKeyPassword, {old1, old2, new1, new2, keyaccess::kWritePasswordAddress});
  // The local path is shared with SetReadPassword too, and differs only in this address.
  return set_key_password(old1, old2, new1, new2, KeyPath, keyaccess::kWritePasswordAddress);
}

QORV_EXPORT int SetReadPassword(const char* old1, const char* old2, const char* new1,
                                const char* new2, const char* KeyPath) {
  if (any_null(old1, old2, new1, new2)) return kMissingArgument;
  if (lan::client_active())
    return lan::forward(lan::Code::SetKeyPassword, {old1, old2, new1, new2, keyaccess::kReadPasswordAddress});
  return set_key_password(old1, old2, new1, new2, KeyPath, keyaccess::kReadPasswordAddress);
}
