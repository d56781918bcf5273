#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

namespace platform {
namespace {

constexpr const char* kGbk = "GBK";
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kAscii = "ANSI_X3.4-1968";  // the codeset name of the "C" locale

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kGbkReplacement = "?";

// How many bytes to drop at a position that the converter rejects.
using SkipRule = std::size_t (*)(const unsigned char* at, std::size_t left);

std::size_t skip_byte(const unsigned char*, std::size_t) { return 1; }

// Length of the well-formed UTF-8 sequence at `at`, 0 when it is not one.
std::size_t utf8_sequence_length(const unsigned char* at, std::size_t left) {
  const unsigned char c = at[0];
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (at[i] < 0x80 || at[i] > 0xBF) return 0;
  return length;
}

// A character the target lacks goes whole; a malformed byte alone.
std::size_t skip_utf8(const unsigned char* at, std::size_t left) {
  const std::size_t length = utf8_sequence_length(at, left);
  return length ? length : 1;
}

std::size_t skip_utf16(const unsigned char* at, std::size_t left) {
  if (left < 4) return left < 2 ? left : 2;
  char16_t first, second;
  std::memcpy(&first, at, 2);
  std::memcpy(&second, at + 2, 2);
  const bool pair = first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF;
  return pair ? 4 : 2;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string run(std::string_view input, SkipRule skip, std::string_view replacement) {
    std::string result;
    result.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char chunk[4096];
    while (in_left > 0) {
      char* out = chunk;
      std::size_t out_left = sizeof chunk;
      const std::size_t done = ::iconv(cd_, &in, &in_left, &out, &out_left);
      const int error = errno;
      result.append(chunk, static_cast<std::size_t>(out - chunk));
      if (done != static_cast<std::size_t>(-1)) break;  // everything converted
      if (error == E2BIG) continue;
      result += replacement;
      if (error != EILSEQ) break;  // EINVAL: an incomplete character at the end
      const std::size_t dropped = skip(reinterpret_cast<const unsigned char*>(in), in_left);
      in += dropped;
      in_left -= dropped;
      ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
  }

 private:
  iconv_t cd_;
};

std::optional<std::string> convert(std::string_view input, const char* to, const char* from,
                                   SkipRule skip, std::string_view replacement) {
  try {
    Converter converter(to, from);
    if (!converter.ok()) return std::nullopt;
    return converter.run(input, skip, replacement);
  } catch (...) {
    return std::string();
  }
}

std::string_view as_bytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

// Text to UTF-16, with U+FFFD for what `skip` drops.
std::u16string to_utf16(std::string_view input, const char* from, SkipRule skip) {
  const char16_t replacement = 0xFFFD;
  const auto bytes = convert(input, kUtf16, from, skip,
                             {reinterpret_cast<const char*>(&replacement), sizeof replacement});
  try {
    std::u16string text(bytes ? bytes->size() / 2 : 0, u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes->data(), text.size() * 2);
    return text;
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) {
  return convert(gbk, kUtf8, kGbk, skip_byte, kUtf8Replacement).value_or(std::string());
}

std::string utf8_to_gbk(std::string_view utf8) {
  return convert(utf8, kGbk, kUtf8, skip_utf8, kGbkReplacement).value_or(std::string());
}

bool is_valid_utf8(std::string_view text) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t length = utf8_sequence_length(at, left);
    if (length == 0) return false;
    at += length;
    left -= length;
  }
  return true;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
  return convert(as_bytes(utf16), kUtf8, kUtf16, skip_utf16, kUtf8Replacement).value_or(std::string());
}

std::u16string gbk_to_utf16(std::string_view gbk) { return to_utf16(gbk, kGbk, skip_byte); }

std::u16string utf8_to_utf16(std::string_view utf8) { return to_utf16(utf8, kUtf8, skip_utf8); }

std::string utf16_to_gbk(std::u16string_view utf16) {
  return convert(as_bytes(utf16), kGbk, kUtf16, skip_utf16, kGbkReplacement)
      .value_or(std::string());
}

std::string gbk_to_charset(std::string_view gbk, const std::string& charset) {
  const std::string utf8 = gbk_to_utf8(gbk);
  if (charset == kUtf8) return utf8;
  // Through UTF-8, so that a character the target lacks becomes one '?', never two.
  auto converted = convert(utf8, charset.c_str(), kUtf8, skip_utf8, "?");
  return converted ? std::move(*converted) : utf8;
}

std::string locale_charset() {
  try {
    const char* current = ::nl_langinfo(CODESET);
    if (current && *current && std::strcmp(current, kAscii) != 0) return current;
    std::string charset;
    // glibc shares loaded locale data between threads behind a lock that ThreadSanitizer
    // cannot see; holding ours as well lets it see the order it already has.
    static std::mutex environment_locale_mutex;
    std::lock_guard guard(environment_locale_mutex);
    if (locale_t environment = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
      const char* named = ::nl_langinfo_l(CODESET, environment);
      if (named) charset = named;
      ::freelocale(environment);
    }
    return charset.empty() || charset == kAscii ? kUtf8 : charset;
  } catch (...) {
    return kUtf8;
  }
}

std::string gbk_to_locale(std::string_view gbk) { return gbk_to_charset(gbk, locale_charset()); }

std::string_view cut_gbk(std::string_view text, std::size_t max_bytes) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t width = is_gbk_lead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    if (at + width > max_bytes) break;
    at += width;
  }
  return text.substr(0, at);
}

}  // namespace platform
