// The lines of a profile (ini) file as the private-profile functions see them. Each line
// keeps its exact bytes and line ending, so that a write can rebuild the file around the
// one line it changes.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::profile::detail {

enum class LineKind {
  Blank,
  Comment,  // first non-blank character ';'
  Section,  // "[name]": first non-blank character '[' and a ']' later on the line
  Entry,    // "key=value"
  Other,    // anything else; ignored
};

struct Line {
  std::string_view text;  // without the line ending
  std::string_view eol;   // "\n", "\r\n" or "" (last line without an ending)
  LineKind kind = LineKind::Blank;
  std::string_view name;         // section or key name, trimmed
  std::string_view value;        // entry value, trimmed, quotes still on
  std::size_t value_offset = 0;  // where the value starts in text (just after '=' when empty)
};

// Splits `content` into lines that refer into it.
std::vector<Line> split_lines(std::string_view content);

std::string_view trim_blanks(std::string_view text);
// Drops one pair of matching surrounding quotes (" or '), as the system's reads do.
std::string_view strip_quotes(std::string_view value);

// Index range [begin, end) of the lines of one section: its header and the lines up to
// the next header.
struct SectionRange {
  std::size_t begin;
  std::size_t end;
};
// Every section of that name, in file order (the first one is the one that counts).
std::vector<SectionRange> find_sections(const std::vector<Line>& lines, std::string_view name);

}  // namespace platform::profile::detail
