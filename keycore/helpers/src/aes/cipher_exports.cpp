// Exported wrappers around the enciphered form. Callers own every buffer; a malformed
// enciphered form is refused with 0 and nothing is written.
#include "qorv_ex_common.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "keycore/aes/enciphered_form.h"
#include "keycore/hex_forms.h"
#include "platform/export.h"

namespace {

using keyaccess::aes::decipher;
using keyaccess::aes::encipher;
using keyaccess::aes::kMaxPlainLength;
using keyaccess::aes::need_len;

// The key is taken as raw bytes, not as a terminated string: the cipher reads 16 of them and no
// length is checked here, so the caller must supply that many.
const std::uint8_t* key_bytes(const char* key) { return reinterpret_cast<const std::uint8_t*>(key); }

std::span<const std::uint8_t> text_bytes(const char* text, std::size_t length) {
  return {reinterpret_cast<const std::uint8_t*>(text), length};
}

// Deciphers into out and adds the terminating zero after the N plain bytes.
int decrypt_text(std::span<const std::uint8_t> form, char* out, const char* key) {
  const auto n = decipher(form, key_bytes(key), reinterpret_cast<std::uint8_t*>(out));
  if (!n) return 0;
  // decipher has filled whole blocks, so the zero cuts off the filler. When N fills the last block
  // it lands one past the block bytes: a 20-byte form with N = 16 needs 17 bytes in out.
  out[*n] = '\0';
  return 1;
}

}  // namespace

QORV_EXPORT int GetNeedLen(int n) { return need_len(n); }

QORV_EXPORT int GetLenByString(const char* text) {
  // Null gives 0, which differs from the 4 of an empty text; "hello" gives 20.
  if (!text) return 0;
  return need_len(static_cast<std::int32_t>(std::strlen(text)));
}

QORV_EXPORT int Encrypt_2(const unsigned char* in, int len, unsigned char* out, const char* key) {
  // A null in is accepted only with len 0, which writes just the 4-byte trailer. Otherwise out
  // must hold need_len(len) bytes.
  if (!out || !key || len < 0 || len > kMaxPlainLength || (len > 0 && !in)) return 0;
  encipher({in, static_cast<std::size_t>(len)}, key_bytes(key), out);
  return 1;
}

QORV_EXPORT int Encrypt(const char* text, unsigned char* out, const char* key) {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  // Compared before the cast to int, so that an oversized length cannot wrap into an acceptable
  // one. Encrypt_2 checks out and key.
  if (length > static_cast<std::size_t>(kMaxPlainLength)) return 0;
  return Encrypt_2(reinterpret_cast<const unsigned char*>(text), static_cast<int>(length), out, key);
}

QORV_EXPORT int Encrypt_3(const char* text, char* hexOut, const char* key) {
  if (!text || !hexOut || !key) return 0;
  const std::size_t length = std::strlen(text);
  if (length > static_cast<std::size_t>(kMaxPlainLength)) return 0;
  try {
    // The binary form goes into a buffer of its own, since hexOut receives only its hex text.
    // Running out of memory for it returns 0 instead of throwing into the caller.
    std::vector<std::uint8_t> form(static_cast<std::size_t>(need_len(static_cast<std::int32_t>(length))));
    encipher(text_bytes(text, length), key_bytes(key), form.data());
    keyaccess::bytes_to_hex(form, hexOut);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

QORV_EXPORT int Decrypt(const unsigned char* in, int totalLen, char* out, const char* key) {
  if (!in || !out || !key || totalLen < 0) return 0;
  return decrypt_text({in, static_cast<std::size_t>(totalLen)}, out, key);
}

QORV_EXPORT int Decrypt_2(const unsigned char* in, int totalLen, unsigned char* out, const char* key) {
  if (!in || !out || !key || totalLen < 0) return 0;
  const auto n = decipher({in, static_cast<std::size_t>(totalLen)}, key_bytes(key), out);
  // Gives N rather than 1 and adds no terminating zero, so the plain bytes may contain zeros. An
  // empty plain text also gives 0.
  return n ? static_cast<int>(*n) : 0;
}

QORV_EXPORT int Decrypt_3(const char* hexText, char* out, const char* key) {
  if (!hexText || !out || !key) return 0;
  const std::string_view hex(hexText);
  // Two digits make one byte, so an odd count is refused before the division by two would drop a
  // digit.
  if (hex.size() % 2 != 0) return 0;
  try {
    std::vector<std::uint8_t> form(hex.size() / 2);
    keyaccess::hex_to_bytes(hex, form.data());
    return decrypt_text(form, out, key);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
