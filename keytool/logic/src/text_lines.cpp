/*
 * Converts between GBK text files and lists of UTF-8 lines. Reading decodes the whole file before
 * splitting it; writing splits the text and joins it again, so each line, the last included, ends
 * in kCrLf whatever breaks came in.
 */
#include "keytool/text_lines.h"

#include "keytool/file_ops.h"
#include "keytool/gbk.h"
#include "platform/file_io.h"

namespace keytool {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // "\r\n" is one break: in "a\r\n\r\nb" end moves from 1 to 2 and the next line starts at 3,
    // giving "a", "" and "b". A break at the very end adds no empty line.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  const platform::files::FileContent content = platform::files::read_whole_file(path);
  if (content.status != platform::files::ReadStatus::Ok) return std::nullopt;
  // An empty file gives an empty list, which callers can tell from the nullopt of a missing or
  // unreadable one.
  return SplitLines(GbkToUtf8(content.bytes));
}

bool WriteTextLines(const std::string& path, std::string_view text) {
  return platform::files::replace_file(path, Utf8ToGbk(JoinLines(SplitLines(text))));
}

}  // namespace keytool
