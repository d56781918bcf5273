/*
 * Reads and writes profile files made of [section] headers and key=value lines. Each call reads
 * the whole file and splits it into lines. The readers then look up a value or list names, while a
 * write builds the complete new content and replaces the file with it, keeping the lines it does
 * not touch as they were. Writes run under write_mutex and an exclusive file lock that are both
 * held from before the read until after the replacement; the readers here take neither. Exceptions
 * stop at the public functions, which return a fallback instead.
 */
#include "platform/profile.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "name_compare.h"
#include "profile_lines.h"

namespace platform::profile {
namespace {

using namespace detail;
using platform::detail::names_equal;

// Serialises the writes of this process; the file lock serialises processes.
std::mutex write_mutex;

// A file that cannot be read counts as an empty one, so the readers fall back to their defaults
// and empty lists.
std::string read_profile(const std::string& file) {
  if (file.empty()) return {};
  auto content = platform::files::read_whole_file(file);
  return content.status == platform::files::ReadStatus::Ok ? std::move(content.bytes)
                                                            : std::string();
}

// Looks only in the first section of that name and takes the first matching key there. An entry
// with an empty value is still found, so it wins over the caller's default; nullopt means that
// there is no such entry.
std::optional<std::string_view> find_value(const std::vector<Line>& lines, std::string_view section,
                                           std::string_view key) {
  const auto sections = find_sections(lines, trim_blanks(section));
  if (sections.empty()) return std::nullopt;
  key = trim_blanks(key);
  for (std::size_t i = sections.front().begin + 1; i < sections.front().end; ++i)
    if (lines[i].kind == LineKind::Entry && names_equal(lines[i].name, key))
      return strip_quotes(lines[i].value);
  return std::nullopt;
}

// Of names that differ only in case, the first spelling is the one listed.
void add_unique(std::vector<std::string_view>& names, std::string_view name) {
  for (const auto existing : names)
    if (names_equal(existing, name)) return;
  names.push_back(name);
}

// Every name followed by a zero.
std::string join_names(const std::vector<std::string_view>& names) {
  std::string list;
  for (const auto name : names) {
    list += name;
    list += '\0';
  }
  return list;
}

std::string list_sections(const std::vector<Line>& lines) {
  std::vector<std::string_view> names;
  for (const auto& line : lines)
    if (line.kind == LineKind::Section) add_unique(names, line.name);
  return join_names(names);
}

// A section that does not exist gives the same empty list as one without entries.
std::string list_keys(const std::vector<Line>& lines, std::string_view section) {
  std::vector<std::string_view> names;
  const auto sections = find_sections(lines, trim_blanks(section));
  if (!sections.empty())
    for (std::size_t i = sections.front().begin + 1; i < sections.front().end; ++i)
      if (lines[i].kind == LineKind::Entry) add_unique(names, lines[i].name);
  return join_names(names);
}

// Copies a list of zero-terminated names and closes it with one more zero. The size must be at
// least 1. The result does not count the closing zero, and a list that was cut returns size - 2.
// For the names "ab" and "cd" the list has 6 bytes: a buffer of 7 takes it whole and returns 6,
// while a buffer of 6 gets "ab", a zero, "c" and two zeros and returns 4.
std::size_t copy_list(const std::string& list, char* buffer, std::size_t size) {
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    // An empty list also ends in two zeros when there is room, so a caller that looks for the
    // double zero finds it.
    if (list.empty() && size >= 2) buffer[1] = '\0';
    return list.size();
  }
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

// The size must be at least 1, or size - 1 would wrap around. "hello" in a buffer of 4 becomes
// "hel" with its zero, and the result is 3.
std::size_t copy_value(std::string_view value, char* buffer, std::size_t size) {
  const std::size_t count = std::min(value.size(), size - 1);
  if (count > 0) std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return count;
}

// Leading blanks stay; a text of nothing but blanks becomes empty.
std::string_view without_trailing_blanks(std::string_view text) {
  const auto last = text.find_last_not_of(" \t\v\f");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Takes the digits at the start and ignores what follows: "-12abc" gives -12. Without a digit
// after the optional sign the result is the default, not 0.
int parse_leading_int(std::string_view text, int def) {
  text = trim_blanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() < '0' || text.front() > '9') return def;
  long long magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Held at INT_MAX + 1 so that a long row of digits cannot overflow, while -2147483648 can
    // still be reached. A positive value at that limit is clamped to INT_MAX below.
    magnitude = std::min(magnitude * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  const long long value = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The first line that has an ending decides for the lines that are added, so a CRLF file gets
// CRLF.
std::string_view line_ending_of(const std::vector<Line>& lines) {
  for (const auto& line : lines)
    if (!line.eol.empty()) return line.eol;
  return "\n";
}

// What ends a last line that has no ending before a line is added after it: the file's
// ending, unless a carriage return at the line's end would become part of it and so
// drop out of the line's value.
std::string_view ending_for(const Line& unterminated, std::string_view eol) {
  return unterminated.text.ends_with('\r') && eol == "\n" ? "\r\n" : eol;
}

// Joins the lines from `from` up to but not including `to`, each with the ending it had.
std::string join_lines(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    out += lines[i].text;
    out += lines[i].eol;
  }
  return out;
}

// The file with [section] key=value set; nullopt when it already holds exactly that.
std::optional<std::string> with_entry(std::string_view content, const std::vector<Line>& lines,
                                      std::string_view section, std::string_view key,
                                      std::string_view value) {
  const std::string_view eol = line_ending_of(lines);
  const std::string entry = std::string(key) + "=" + std::string(value);
  const auto sections = find_sections(lines, section);
  std::string out;
  if (sections.empty()) {
    out = content;
    // Without this, the new header would be glued to a last line that has no ending.
    if (!lines.empty() && lines.back().eol.empty()) out += ending_for(lines.back(), eol);
    out += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
    return out;
  }
  // Only the first section of that name is changed, the same one that find_value reads.
  const auto [begin, end] = sections.front();
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (lines[i].kind != LineKind::Entry || !names_equal(lines[i].name, key)) continue;
    // Keep the line's own spelling and spacing up to the value.
    std::string replaced =
        std::string(lines[i].text.substr(0, lines[i].value_offset)) + std::string(value);
    // Nothing would change, so the caller is spared rewriting the file.
    if (replaced == lines[i].text) return std::nullopt;
    return join_lines(lines, 0, i) + replaced + std::string(lines[i].eol) +
           join_lines(lines, i + 1, lines.size());
  }
  // A new entry goes after the last line of the section that is not blank, so the blank lines
  // before the next header stay there. With the lines "[a]", "x=1", "" and "[b]", last is 1 and
  // the entry lands between "x=1" and the blank line. In a section without content it directly
  // follows the header.
  std::size_t last = begin;
  for (std::size_t i = begin + 1; i < end; ++i)
    if (lines[i].kind != LineKind::Blank) last = i;
  out = join_lines(lines, 0, last + 1);
  if (lines[last].eol.empty()) out += ending_for(lines[last], eol);
  out += entry;
  out += eol;
  out += join_lines(lines, last + 1, lines.size());
  return out;
}

// The file without the lines for which `drop` holds; nullopt when none does.
template <class Drop>
std::optional<std::string> without_lines(const std::vector<Line>& lines, Drop drop) {
  std::string out;
  bool dropped = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The predicate gets the line's index, not its text, so that callers can compare it with
    // section ranges.
    if (drop(i)) {
      dropped = true;
      continue;
    }
    out += lines[i].text;
    out += lines[i].eol;
  }
  if (!dropped) return std::nullopt;
  return out;
}

std::optional<std::string> without_entry(const std::vector<Line>& lines, std::string_view section,
                                         std::string_view key) {
  // Removes every match in every section of that name. If only the first went, a later duplicate
  // would become the value that find_value returns.
  const auto sections = find_sections(lines, section);
  return without_lines(lines, [&](std::size_t i) {
    if (lines[i].kind != LineKind::Entry || !names_equal(lines[i].name, key)) return false;
    // range.begin is the header line, which stays even when the section loses its last entry.
    for (const auto& range : sections)
      if (i > range.begin && i < range.end) return true;
    return false;
  });
}

std::optional<std::string> without_section(const std::vector<Line>& lines,
                                           std::string_view section) {
  // Here the header goes too, with everything up to the end of the range, for every section of
  // that name.
  const auto sections = find_sections(lines, section);
  return without_lines(lines, [&](std::size_t i) {
    for (const auto& range : sections)
      if (i >= range.begin && i < range.end) return true;
    return false;
  });
}

// A line break inside a name or value would end its line early, and the rest would be read as a
// line of its own.
bool breaks_lines(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Checks that what is written can be read back as the same entry. The section must not be null; a
// null key or value stands for a removal and is not checked.
bool writable_names(const char* section, const char* key, const char* value) {
  if (breaks_lines(section) || (key && breaks_lines(key)) || (value && breaks_lines(value)))
    return false;
  if (!key) return true;
  // Trimmed as write_locked does it, so a '[' or ';' behind leading blanks is noticed as well. An
  // '=' in the key would move the point where the value starts.
  const std::string_view name = trim_blanks(key);
  return name.find('=') == std::string_view::npos &&
         (name.empty() || (name.front() != '[' && name.front() != ';'));
}

// The caller holds write_mutex and has checked the names. A null key removes the section, a null
// value removes the entry.
bool write_locked(const char* section, const char* key, const char* value,
                  const std::string& file) {
  // A removal opens the file without O_CREAT, so it does not leave an empty file behind where
  // there was none.
  const bool removing = !key || !value;
  const platform::files::FileLock lock({file, AT_FDCWD, O_RDWR | (removing ? 0 : O_CREAT), 0666},
                                       platform::files::LockMode::Exclusive);
  if (!lock.held()) return removing && lock.error() == ENOENT;  // nothing to remove
  // Read only once the lock is held; content read earlier could miss another process's write, and
  // replacing the file would then undo that write.
  const auto content = platform::files::read_whole_file(file);
  // A failed read must stop here: treated as empty content, it would cost the file all its other
  // entries.
  if (content.status != platform::files::ReadStatus::Ok) return false;
  const auto lines = split_lines(content.bytes);
  const std::string_view section_name = trim_blanks(section);
  std::optional<std::string> updated;
  if (!key)
    updated = without_section(lines, section_name);
  else if (!value)
    updated = without_entry(lines, section_name, trim_blanks(key));
  else
    updated = with_entry(content.bytes, lines, section_name, trim_blanks(key), value);
  // No new content means that the file is already as asked, which counts as success.
  return !updated || platform::files::replace_file(file, *updated);
}

}  // namespace

// A null section lists the sections, a null key lists the keys of the section, and otherwise the
// value or the default is copied. Returns the number of characters stored, without the final zero.
std::size_t get_string(const char* section, const char* key, const char* def, char* buffer,
                       std::size_t size, const std::string& file) {
  if (!buffer || size == 0) return 0;
  try {
    const std::string content = read_profile(file);
    const auto lines = split_lines(content);
    if (!section) return copy_list(list_sections(lines), buffer, size);
    if (!key) return copy_list(list_keys(lines, section), buffer, size);
    const auto value = find_value(lines, section, key);
    // Only the default loses its trailing blanks here; a null default counts as an empty one.
    return copy_value(value ? *value : without_trailing_blanks(def ? def : ""), buffer, size);
  } catch (...) {
    buffer[0] = '\0';
    return 0;
  }
}

std::string get_string(const std::string& section, const std::string& key, const std::string& def,
                       const std::string& file) {
  try {
    // Kept in a local until the result has been copied, because find_value returns a view and not
    // a string of its own.
    const std::string content = read_profile(file);
    const auto value = find_value(split_lines(content), section, key);
    return std::string(value ? *value : without_trailing_blanks(def));
  } catch (...) {
    return {};
  }
}

int get_int(const std::string& section, const std::string& key, int def, const std::string& file) {
  try {
    const std::string content = read_profile(file);
    const auto value = find_value(split_lines(content), section, key);
    // The default serves both for a missing entry and for a value that does not start with a
    // number.
    return value ? parse_leading_int(*value, def) : def;
  } catch (...) {
    return def;
  }
}

bool write_string(const char* section, const char* key, const char* value,
                  const std::string& file) {
  // With all three null there is nothing to write, which succeeds; a key or value without a
  // section is refused.
  if (!section) return !key && !value;
  if (file.empty() || !writable_names(section, key, value)) return false;
  try {
    std::lock_guard guard(write_mutex);
    return write_locked(section, key, value, file);
  } catch (...) {
    return false;
  }
}

}  // namespace platform::profile
