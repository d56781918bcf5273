// One-line escaping of text for the platform's own text files (registry hives, the
// message log): backslash, tab, line breaks and other control bytes become escapes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

inline constexpr char kHexDigits[] = "0123456789abcdef";

void append_escaped(std::string& out, std::string_view text);
// nullopt when the field holds a malformed escape.
std::optional<std::string> unescape(std::string_view field);

}  // namespace platform::detail
