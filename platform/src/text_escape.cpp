/*
 * Turns bytes into text free of control bytes, and back. unescape undoes each form that
 * append_escaped writes, but accepts more: it passes raw control bytes through and takes a hex
 * escape for any byte value.
 */
#include "text_escape.h"

#include "platform/hex_digit.h"

namespace platform::detail {

void append_escaped(std::string& out, std::string_view text) {
  for (const char ch : text) {
    // With a signed char, bytes from 0x80 up would be negative, pass the c < 0x20 test and be
    // escaped.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kHexDigits[c >> 4];
          out += kHexDigits[c & 15];
        } else {
          out += ch;
        }
    }
  }
}

std::optional<std::string> unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // Here i is at the x and both digits must follow: in "\x0a" i is 1, the size 4, and index
        // 3 is still inside.
        if (i + 2 >= field.size()) return std::nullopt;
        const int hi = hex_digit(field[i + 1]);
        const int lo = hex_digit(field[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace platform::detail
