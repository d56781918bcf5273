// GBK <-> UTF-16 through iconv; the platform layer's conversions replace it.
#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <string>

#include "platform/codepage.h"

namespace platform {
namespace {

// Converts with iconv; an input unit that cannot be converted becomes `replacement`.
std::string convert(const char* to, const char* from, const char* data, std::size_t size,
                    std::size_t unit, std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  // A failed open gives an empty string, so callers cannot tell an unsupported conversion from
  // empty input.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(data);
  std::size_t left = size;
  while (left > 0) {
    char* o = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &left, &o, &room);
    // Appended before the error check, because iconv may convert part of the input and then stop.
    out.append(buffer, o);
    // E2BIG only means the 256-byte buffer is full; iconv has already advanced `in` and `left`, so
    // the loop goes on. Other errors skip one unit, capped at `left` so that a cut-off tail cannot
    // wrap the count.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      const std::size_t skip = std::min(left, unit);
      in += skip;
      left -= skip;
      out += replacement;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::u16string gbk_to_utf16(std::string_view gbk) {
  // The replacement must already be in the target encoding, and its explicit length keeps the zero
  // byte.
  const std::string bytes = convert("UTF-16LE", "GBK", gbk.data(), gbk.size(), 1, std::string_view("?\0", 2));
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Low byte first on any host: 2D 4E becomes 0x4E2D.
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return out;
}

std::string utf16_to_gbk(std::u16string_view utf16) {
  std::string bytes;
  for (char16_t c : utf16) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return convert("GBK", "UTF-16LE", bytes.data(), bytes.size(), 2, "?");
}

}  // namespace platform
