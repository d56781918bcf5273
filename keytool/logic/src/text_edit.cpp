/*
 * Text helpers that work byte by byte and return new strings. Letter case is folded for ASCII
 * letters only, so the bytes of UTF-8 multi-byte characters pass unchanged. Searching, comparing
 * and replacing share SameChar, which keeps their idea of equal letters the same.
 */
#include "keytool/text_edit.h"

#include <algorithm>

namespace keytool {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameChar(char a, char b, Case match) {
  return match == Case::Exact ? a == b : LowerAscii(a) == LowerAscii(b);
}

std::size_t FindText(std::string_view text, std::string_view what, std::size_t from, Case match) {
  if (match == Case::Exact) return text.find(what, from);
  // An empty text to look for is never found here, whereas the exact search would find it at once;
  // ReplaceText therefore returns early for one.
  if (what.empty() || from > text.size()) return std::string_view::npos;
  const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(),
                                 what.end(), [](char a, char b) { return SameChar(a, b, Case::Ignore); });
  return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

}  // namespace

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to, Case match) {
  if (from.empty()) return std::string(text);
  std::string result;
  std::size_t at = 0;
  // The search goes on behind each hit in the original text, so inserted text is never searched
  // and doubling a backslash comes to an end. Hits don't overlap: replacing aa by b in aaa gives
  // ba.
  for (std::size_t hit; (hit = FindText(text, from, at, match)) != std::string_view::npos; at = hit + from.size()) {
    result.append(text.substr(at, hit - at));
    result.append(to);
  }
  result.append(text.substr(at));
  return result;
}

bool StartsWithText(std::string_view text, std::string_view prefix, Case match) {
  return text.size() >= prefix.size() && EqualText(text.substr(0, prefix.size()), prefix, match);
}

bool EqualText(std::string_view a, std::string_view b, Case match) {
  // The sizes are compared first, as std::equal would otherwise read past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [match](char x, char y) { return SameChar(x, y, match); });
}

std::string TrimText(std::string_view text) {
  // Control characters count as blank too. The cast keeps bytes from 0x80 up out of it where char
  // is signed.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

// Splits at the first marker and drops it: a=b=c at = gives a, or b=c with after set. Without a
// marker in the text, either side is the whole text.
std::string SplitAtMarker(std::string_view text, std::string_view marker, bool after) {
  const std::size_t at = marker.empty() ? std::string_view::npos : text.find(marker);
  if (at == std::string_view::npos) return std::string(text);
  return std::string(after ? text.substr(at + marker.size()) : text.substr(0, at));
}

// Removes spaces anywhere in the text; tabs and line ends stay.
std::string RemoveBlanks(std::string_view text) {
  std::string result;
  for (char c : text)
    if (c != ' ') result += c;
  return result;
}

std::string EscapeBackslashes(std::string_view text) { return ReplaceText(text, "\\", "\\\\", Case::Exact); }

}  // namespace keytool
