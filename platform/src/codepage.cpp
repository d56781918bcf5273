#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include "codepage_936.h"

namespace platform {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kAscii = "ANSI_X3.4-1968";  // the codeset name of the "C" locale

// What a reader gives for what is no character; every writer puts its replacement for it
// (U+FFFD, or '?' in GBK), as for a character that the target lacks.
constexpr char32_t kMalformed = 0xFFFFFFFF;
constexpr char32_t kReplacement = 0xFFFD;

// A character read and the bytes or units it took.
struct Read {
  char32_t c;
  std::size_t length;
};

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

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

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many bytes the lead byte c announces, 0 when it is none. The five- and six-byte
// forms of early UTF-8 count here, never as characters.
std::size_t announced_length(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF7) return 4;
  if (c >= 0xF8 && c <= 0xFB) return 5;
  if (c >= 0xFC && c <= 0xFD) return 6;
  return 0;
}

// Whether the text ends inside the sequence that starts at `at`: a lead byte followed by
// fewer continuation bytes than it announces, and nothing else.
bool cut_off_by_end(const unsigned char* at, std::size_t left) {
  const std::size_t announced = announced_length(at[0]);
  if (announced <= left) return false;
  for (std::size_t i = 1; i < left; ++i)
    if (!is_continuation(at[i])) return false;
  return true;
}

// A malformed byte alone; a sequence cut off by the end of the text as one.
Read read_utf8(std::string_view text, std::size_t at) {
  const unsigned char* p = bytes_of(text) + at;
  const std::size_t left = text.size() - at;
  const std::size_t length = utf8_sequence_length(p, left);
  if (length == 0) return {kMalformed, cut_off_by_end(p, left) ? left : 1};
  char32_t c = length == 1 ? p[0] : p[0] & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = c << 6 | (p[i] & 0x3F);
  return {c, length};
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// An unpaired surrogate is malformed.
Read read_utf16(std::u16string_view text, std::size_t at) {
  const char16_t u = text[at];
  if (is_high_surrogate(u) && at + 1 < text.size() && is_low_surrogate(text[at + 1]))
    return {0x10000 + (char32_t(u - 0xD800) << 10) + (text[at + 1] - 0xDC00u), 2};
  if (is_high_surrogate(u) || is_low_surrogate(u)) return {kMalformed, 1};
  return {u, 1};
}

// A byte that starts no character is malformed alone; the bytes after it are read afresh.
Read read_gbk(std::string_view text, std::size_t at) {
  const codepage_936::Character character = codepage_936::decode(bytes_of(text) + at, text.size() - at);
  if (character.length == 0) return {kMalformed, 1};
  return {character.unit, character.length};
}

void write_utf8(char32_t c, std::string& out) {
  if (c == kMalformed) c = kReplacement;
  const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | c >> 6);
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | c >> 12);
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | c >> 18);
    byte(0x80 | (c >> 12 & 0x3F));
    byte(0x80 | (c >> 6 & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

void write_utf16(char32_t c, std::u16string& out) {
  if (c == kMalformed) c = kReplacement;
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

void write_gbk(char32_t c, std::string& out) {
  const std::optional<std::uint16_t> bytes = c == kMalformed ? std::nullopt : codepage_936::encode(c);
  if (!bytes) {
    out += '?';
  } else if (*bytes < 0x100) {
    out += static_cast<char>(*bytes);
  } else {
    out += static_cast<char>(*bytes >> 8);
    out += static_cast<char>(*bytes & 0xFF);
  }
}

// Text read one character at a time and written in another encoding; empty when memory runs out.
template <class Out, class In>
Out transcode(In text, Read (*read)(In, std::size_t), void (*write)(char32_t, Out&)) {
  try {
    Out out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t at = 0; at < text.size();) {
      const Read character = read(text, at);
      write(character.c, out);
      at += character.length;
    }
    return out;
  } catch (...) {
    return Out();
  }
}

// How many bytes to drop at a position that iconv rejects.
using SkipRule = std::size_t (*)(const unsigned char* at, std::size_t left);

// A character the target lacks goes whole; a malformed byte alone.
std::size_t skip_utf8(const unsigned char* at, std::size_t left) {
  const std::size_t length = utf8_sequence_length(at, left);
  return length ? length : 1;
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

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) { return transcode<std::string>(gbk, read_gbk, write_utf8); }

std::string utf8_to_gbk(std::string_view utf8) { return transcode<std::string>(utf8, read_utf8, write_gbk); }

bool is_valid_utf8(std::string_view text) {
  const auto* at = bytes_of(text);
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t length = utf8_sequence_length(at, left);
    if (length == 0) return false;
    at += length;
    left -= length;
  }
  return true;
}

std::string utf16_to_utf8(std::u16string_view utf16) { return transcode<std::string>(utf16, read_utf16, write_utf8); }

std::u16string gbk_to_utf16(std::string_view gbk) { return transcode<std::u16string>(gbk, read_gbk, write_utf16); }

std::u16string utf8_to_utf16(std::string_view utf8) { return transcode<std::u16string>(utf8, read_utf8, write_utf16); }

std::string utf16_to_gbk(std::u16string_view utf16) { return transcode<std::string>(utf16, read_utf16, write_gbk); }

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
