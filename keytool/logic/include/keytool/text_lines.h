// Text files as lists of lines: GBK on disk, UTF-8 in memory. A line ends at CR LF, LF or
// a lone CR; text after the last line end is one more line.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keytool {

inline constexpr const char* kCrLf = "\r\n";

std::vector<std::string> SplitLines(std::string_view text);
// Every line followed by CR LF, the way a list of lines is written out.
std::string JoinLines(const std::vector<std::string>& lines);
// The lines of a GBK text file as UTF-8; nullopt when it is missing or cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);
// A UTF-8 text as the GBK file of its lines (each followed by CR LF), written whole or not
// at all; false when it cannot be written.
bool WriteTextLines(const std::string& path, std::string_view text);

}  // namespace keytool
