// User-key memory: single bytes, strings and the key's last answer.
#include "export_arguments.h"
#include "key_memory.h"
#include "lan/client_branch.h"
#include "library_state.h"
#include "platform/export.h"
#include "qorv_ex.h"

using namespace qorv_ex;

namespace {
// ReadString's buffer holds len + 1 bytes.
std::size_t text_capacity(int len) { return len > 0 ? std::size_t(len) + 1 : 1; }
}  // namespace

QORV_EXPORT int BReadEx(int addr, std::uint8_t* out, const char* KeyPath) {
  if (any_null(out)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::BRead, {addr}, {lan::Out::byte(out)});
  return read_memory_byte(*out, low16(addr), KeyPath);
}

QORV_EXPORT int BWriteEx(int value, int addr, const char* KeyPath) {
  if (lan::client_active()) return lan::forward(lan::Code::BWrite, {value, addr});
  return write_memory_byte(static_cast<std::uint8_t>(value), low16(addr), KeyPath);
}

QORV_EXPORT int BRead(std::uint8_t* out, int addr) { return BReadEx(addr, out, ""); }

QORV_EXPORT int BWrite(int value, int addr) { return BWriteEx(value, addr, ""); }

// A length or text that no request can carry is refused by the local checks before any
// key is reached, so a client answers it as a local call does.
QORV_EXPORT int ReadString(char* out, int addr, int len, const char* KeyPath) {
  if (any_null(out)) return kMissingArgument;
  if (lan::client_active())
    if (auto rc = lan::try_forward(lan::Code::ReadString, {addr, len}, {lan::Out::text(out, text_capacity(len))}))
      return *rc;
  return keyaccess::read_memory_string(memory_byte_reader(KeyPath), out, low16(addr), len);
}

QORV_EXPORT int WriteString(const char* text, int addr, const char* KeyPath) {
  if (any_null(text)) return kMissingArgument;
  if (lan::client_active())
    if (auto rc = lan::try_forward(lan::Code::WriteString, {addr, text})) return *rc;
  return keyaccess::write_memory_string(memory_byte_writer(KeyPath), text, low16(addr));
}

QORV_EXPORT int IsShare(std::uint8_t* A, std::uint8_t* B, std::uint8_t* C, std::uint8_t* D,
                        const char* KeyPath) {
  if (any_null(A, B, C, D)) return kMissingArgument;
  if (lan::client_active())
    return lan::forward(lan::Code::IsShare, {*A, *B, *C, *D},
                        {lan::Out::byte(A), lan::Out::byte(B), lan::Out::byte(C), lan::Out::byte(D)});
  keyaccess::KeyRegisters registers;
  const int rc = KeyHold::hold([&] { return KeyHold::commands().read_last_result(registers, KeyPath); });
  if (rc == 0) {
    *A = registers.a;
    *B = registers.b;
    *C = registers.c;
    *D = registers.d;
  }
  return rc;
}
