// The system's "ANSI" code page is GBK as code page 936 has it: 0x80 the euro sign, 0xFF
// U+F8F5, the user-defined areas AAA1-AFFE, F8A1-FEFE and A140-A7A0 the private-use
// characters U+E000-U+E765 in that order, and the codes that GBK leaves unassigned (A2AB,
// A6D9, FE51...) private-use characters from U+E766 on. Each of its characters converts both ways, so GBK
// text that converts without a replacement converts back to the same bytes.
//
// Conversions never fail: what cannot be converted is replaced, as the system's own
// conversions do without their strict flag.
// - Towards Unicode (UTF-8, UTF-16): every GBK byte that does not start a valid
//   character, and an incomplete character at the end, becomes U+FFFD; the bytes after
//   it are read afresh.
// - Towards GBK or the locale's encoding: every character that the target lacks becomes
//   one '?', and so does every byte of malformed UTF-8 (a sequence that the end of the
//   text cuts off: one for all) and every unpaired UTF-16 surrogate.
// Thread-safe; nothing throws (an allocation failure gives an empty result).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// First byte of a GBK double-byte character.
constexpr bool is_gbk_lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The longest start of text of at most max_bytes bytes that does not end inside a
// double-byte character (a lead byte at the very end of text counts as one character).
std::string_view cut_gbk(std::string_view text, std::size_t max_bytes);

std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);
// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);
// GBK text to the encoding of the current locale (for the terminal).
std::string gbk_to_locale(std::string_view gbk);
std::u16string gbk_to_utf16(std::string_view gbk);
// Every byte of malformed UTF-8 becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_gbk(std::u16string_view utf16);

// GBK text to any encoding iconv knows; UTF-8 when it does not know `charset`.
std::string gbk_to_charset(std::string_view gbk, const std::string& charset);
// The encoding of the current locale (nl_langinfo(CODESET)). A program that never chose
// a locale runs in the plain "C" locale, whose ASCII would turn every Chinese character
// into '?'; the locale named by the environment counts then, and UTF-8 when that is
// ASCII too or cannot be loaded.
std::string locale_charset();

}  // namespace platform
