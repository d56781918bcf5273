// Small text operations of the code generator, on UTF-8 text. "Ignoring case" folds the
// ASCII letters only, so that the bytes of other characters never match by accident.
#pragma once
#include <string>
#include <string_view>

namespace keytool {

enum class Case { Exact, Ignore };

// Every occurrence of `from` replaced by `to`, from left to right; a replacement is not
// searched again.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to, Case match);
bool StartsWithText(std::string_view text, std::string_view prefix, Case match);
bool EqualText(std::string_view a, std::string_view b, Case match);
// Blanks and control characters removed at both ends.
std::string TrimText(std::string_view text);
char ToUpperAscii(char c);
std::string ToLowerAscii(std::string_view text);

// The text behind the first occurrence of marker when after is true, the text before it
// when false, the whole text when marker does not occur (case-sensitive).
std::string SplitAtMarker(std::string_view text, std::string_view marker, bool after);
// Text without any blank.
std::string RemoveBlanks(std::string_view text);
// Text with every backslash doubled.
std::string EscapeBackslashes(std::string_view text);

}  // namespace keytool
