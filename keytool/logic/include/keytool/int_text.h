// The one string-to-integer conversion of every number keytool reads (fields, statements,
// lists): optional blanks and sign, decimal digits, or hexadecimal digits after "0x"/"0X"
// (also "$"); 32-bit signed range for decimals, hexadecimal values wrap into it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace keytool {

std::optional<std::int32_t> StrToInt(std::string_view text);
// The same conversion reporting where it failed: 0 and the value, or the 1-based position
// of the first character it rejects (one past the end when the text stops too early).
std::size_t ConvertInt(std::string_view text, std::int32_t& value);
std::int32_t StrToIntDef(std::string_view text, std::int32_t def);
// True when text is one or more decimal digits and nothing else.
bool IsDecimalDigits(std::string_view text);

}  // namespace keytool
