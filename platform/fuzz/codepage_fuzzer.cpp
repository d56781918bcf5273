// Any bytes as GBK, as UTF-8 and as UTF-16. GBK converts back to the same bytes, but for
// each byte that starts no character, which comes back as one '?'. What is made of UTF-8 or
// UTF-16 is the same whichever way it goes to GBK, and well-formed UTF-8 goes through UTF-16
// and back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void as_gbk(std::string_view bytes) {
  const std::string utf8 = platform::gbk_to_utf8(bytes);
  check(platform::is_valid_utf8(utf8));
  check(platform::utf16_to_utf8(platform::gbk_to_utf16(bytes)) == utf8);
  const std::string back = platform::utf8_to_gbk(utf8);
  check(back.size() == bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) check(back[i] == bytes[i] || back[i] == '?');
  if (utf8.find("\uFFFD") == std::string::npos) check(back == bytes);
}

void as_utf8(std::string_view bytes) {
  const std::u16string utf16 = platform::utf8_to_utf16(bytes);
  const std::string again = platform::utf16_to_utf8(utf16);
  check(platform::is_valid_utf8(again));
  if (platform::is_valid_utf8(bytes)) check(again == bytes);
  check(platform::utf8_to_gbk(bytes) == platform::utf16_to_gbk(utf16));
}

void as_utf16(std::string_view bytes) {
  std::u16string utf16(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < utf16.size(); ++i)
    utf16[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  const std::string utf8 = platform::utf16_to_utf8(utf16);
  check(platform::is_valid_utf8(utf8));
  check(platform::utf16_to_gbk(utf16) == platform::utf8_to_gbk(utf8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  as_gbk(bytes);
  as_utf8(bytes);
  as_utf16(bytes);
  return 0;
}
