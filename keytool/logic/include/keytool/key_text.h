// Checks and helpers for key codes typed as hexadecimal text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keytool {

class UserPrompt;

// 0 when text has exactly length characters, all hexadecimal digits (either case);
// kKeyCodeLength for a wrong length (tested first), kKeyCodeNotHex for another character
// (result_codes.h).
std::int32_t CheckHexString(std::string_view text, std::size_t length);
// The same as a yes/no answer; with a prompt the reason is shown by ShowError.
bool IsHexString(std::string_view text, std::size_t length, UserPrompt* show_errors);

// 8 upper-case hexadecimal digits from the operating system's random generator.
std::string RandomHex8();

// The key character when a code field lets it through, else 0 (the key press is dropped).
// Ctrl+C, Backspace, Enter and Ctrl+V always pass; decimal fields take 0-9 and "-",
// hexadecimal fields 0-9, A-F and a-f.
char32_t FilterKeyChar(char32_t key, bool decimal);

}  // namespace keytool
