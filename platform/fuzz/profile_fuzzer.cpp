// Any bytes as a profile (ini) file, then one write into it. Reads must stay inside the
// caller's buffer and end with their zero; a write must change only what it names: the
// value it wrote reads back as reads see values, and every other entry keeps its value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "name_compare.h"
#include "platform/profile.h"
#include "profile_lines.h"
#include "testsupport/fuzz_scratch.h"

namespace {

namespace profile = platform::profile;
using platform::detail::names_equal;
using platform::profile::detail::strip_quotes;
using platform::profile::detail::trim_blanks;

void check(bool condition) {
  if (!condition) std::abort();
}

// The zero-separated names of a list read into a buffer large enough for it.
std::vector<std::string> names_of(const char* section, const std::string& file) {
  std::vector<char> buffer(1 << 16);
  const std::size_t n = profile::get_string(section, nullptr, "", buffer.data(), buffer.size(), file);
  check(n + 2 <= buffer.size() && buffer[n] == '\0');
  std::vector<std::string> names;
  for (std::size_t at = 0; at < n;) {
    names.emplace_back(buffer.data() + at);
    at += names.back().size() + 1;
  }
  return names;
}

using Entries = std::vector<std::pair<std::pair<std::string, std::string>, std::string>>;

Entries entries_of(const std::string& file) {
  Entries entries;
  for (const auto& section : names_of(nullptr, file))
    for (const auto& key : names_of(section.c_str(), file))
      entries.push_back({{section, key}, profile::get_string(section, key, "\x01missing", file)});
  return entries;
}

// A read into a buffer of `size` bytes stays inside it and ends with its zero.
void check_bounded_reads(const char* section, const char* key, std::size_t size, const std::string& file) {
  std::vector<char> buffer(size + 1, '\x7F');
  const std::size_t n = profile::get_string(section, key, "default", buffer.data(), size, file);
  check(buffer[size] == '\x7F');
  check(n < size && buffer[n] == '\0');
}

// Names and values reach the functions as C strings.
std::string c_string(FuzzedDataProvider& input) { return input.ConsumeRandomLengthString(24).c_str(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int action = input.ConsumeIntegralInRange(0, 2);  // write, remove the key, remove the section
  const std::string section = c_string(input);
  const std::string key = c_string(input);
  const std::string value = c_string(input);
  const std::size_t buffer_size = input.ConsumeIntegralInRange<std::size_t>(1, 40);
  const std::string content = input.ConsumeRemainingBytesAsString();

  const std::string file = testsupport::fuzz_scratch_folder("profile_fuzzer") + "fuzz.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;

  check_bounded_reads(section.c_str(), key.c_str(), buffer_size, file);
  check_bounded_reads(section.c_str(), nullptr, buffer_size, file);
  check_bounded_reads(nullptr, nullptr, buffer_size, file);
  profile::get_int(section, key, 7, file);

  const Entries before = entries_of(file);
  const char* written = action == 0 ? value.c_str() : nullptr;
  const char* written_key = action == 2 ? nullptr : key.c_str();
  if (!profile::write_string(section.c_str(), written_key, written, file)) return 0;

  const auto named = [&](const std::pair<std::string, std::string>& entry) {
    return names_equal(trim_blanks(entry.first), trim_blanks(section)) &&
           (action == 2 || names_equal(trim_blanks(entry.second), trim_blanks(key)));
  };
  const Entries after = entries_of(file);
  for (const auto& [names, old_value] : before) {
    if (named(names)) continue;
    bool kept = false;
    for (const auto& [now_names, now_value] : after)
      if (now_names == names) kept = now_value == old_value;
    check(kept);
  }
  const std::string read_back = profile::get_string(section, key, "\x01missing", file);
  check(read_back == (action == 0 ? std::string(strip_quotes(trim_blanks(value))) : "\x01missing"));
  return 0;
}
