/*
 * Cuts the text of an ini file into classified lines and finds the line ranges of a named section.
 * split_lines hands each line to classify, and find_sections then works on the resulting vector.
 * No text is copied: the views in a Line refer into the content passed in, which must outlive
 * them.
 */
#include "profile_lines.h"

#include "name_compare.h"

namespace platform::profile::detail {
namespace {

constexpr std::string_view kBlanks = " \t\v\f";

Line classify(std::string_view text, std::string_view eol) {
  Line line;
  line.text = text;
  line.eol = eol;
  const std::string_view body = trim_blanks(text);
  if (body.empty()) return line;
  if (body.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (const auto close = body.rfind(']');
             body.front() == '[' && close != std::string_view::npos) {
    // The last ']' ends the name, so "[a]b] x" names the section "a]b" and the rest is ignored. A
    // '[' line without ']' can still be an entry: "[a=1" has the name "[a".
    line.kind = LineKind::Section;
    line.name = trim_blanks(body.substr(1, close - 1));
  } else if (const auto equals = text.find('='); equals != std::string_view::npos) {
    line.kind = LineKind::Entry;
    line.name = trim_blanks(text.substr(0, equals));
    line.value = trim_blanks(text.substr(equals + 1));
    // An empty trimmed value has no position in text, hence the fallback. For "a= 1" equals is 1
    // and the offset 3.
    line.value_offset =
        line.value.empty() ? equals + 1 : static_cast<std::size_t>(line.value.data() - text.data());
  } else {
    line.kind = LineKind::Other;
  }
  return line;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string_view strip_quotes(std::string_view value) {
  // A lone quote matches itself as front and back; without the size check, size() - 2 would wrap.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::vector<Line> split_lines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const auto newline = content.find('\n');
    if (newline == std::string_view::npos) {
      lines.push_back(classify(content, {}));
      break;
    }
    const bool crlf = newline > 0 && content[newline - 1] == '\r';
    const std::size_t text_length = crlf ? newline - 1 : newline;
    lines.push_back(classify(content.substr(0, text_length),
                             content.substr(text_length, newline + 1 - text_length)));
    content.remove_prefix(newline + 1);
  }
  return lines;
}

std::vector<SectionRange> find_sections(const std::vector<Line>& lines, std::string_view name) {
  std::vector<SectionRange> ranges;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section) continue;
    // An end equal to lines.size() marks a range still open, and a header of any name closes it.
    // With "[a]", "x=1", "[b]", section a gets {0, 2}.
    if (!ranges.empty() && ranges.back().end == lines.size()) ranges.back().end = i;
    if (platform::detail::names_equal(lines[i].name, name)) ranges.push_back({i, lines.size()});
  }
  return ranges;
}

}  // namespace platform::profile::detail
