/*
 * Checks, creates and filters the hex text used for key codes. CheckHexString holds the rule and
 * returns a code, which IsHexString turns into a bool and can show to the user.
 */
#include "keytool/key_text.h"

#include "keytool/os_random.h"
#include "keytool/prompt.h"
#include "keytool/result_codes.h"
#include "platform/hex_digit.h"

namespace keytool {
namespace {

bool IsHexDigit(char c) { return platform::hex_digit(c) >= 0; }

}  // namespace

std::int32_t CheckHexString(std::string_view text, std::size_t length) {
  // Length is tested first, so a text that is both too short and not hex reports kKeyCodeLength.
  if (text.size() != length) return kKeyCodeLength;
  for (char c : text)
    if (!IsHexDigit(c)) return kKeyCodeNotHex;
  return 0;
}

bool IsHexString(std::string_view text, std::size_t length, UserPrompt* show_errors) {
  const std::int32_t code = CheckHexString(text, length);
  if (code != 0 && show_errors) ShowError(*show_errors, code);
  return code == 0;
}

std::string RandomHex8() {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::uint8_t bytes[4];
  OsRandomBytes(bytes, sizeof bytes);
  std::string text;
  for (std::uint8_t b : bytes) {
    // The high half goes first: 0x3F becomes "3F".
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// Returns the character if it may be entered, otherwise 0. Decimal mode takes a minus at any
// position, since only the character is known here; hex mode takes both letter cases.
char32_t FilterKeyChar(char32_t key, bool decimal) {
  if (key == 3 || key == 8 || key == 13 || key == 22) return key;
  if (key >= '0' && key <= '9') return key;
  if (decimal) return key == '-' ? key : 0;
  if ((key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f')) return key;
  return 0;
}

}  // namespace keytool
