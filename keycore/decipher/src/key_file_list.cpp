/*
 * Splits a list at its slashes and deciphers the named key files in order, up to the first
 * failure. The form of each output follows from the name's kind, so a file of no known kind has
 * its head deciphered but writes nothing.
 */
#include "keycore/key_files.h"
#include "key_file_output.h"
#include "platform/paths.h"

namespace keyaccess {

namespace {

std::string_view trim_spaces(std::string_view entry) {
  const auto first = entry.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return entry.substr(first, entry.find_last_not_of(' ') - first + 1);
}

KeyFileOutput list_output(std::string_view name) {
  const KeyFileKind kind = key_file_kind(name);
  return {key_file_output_ending(kind), kind == KeyFileKind::Text9t || kind == KeyFileKind::Text9p};
}

}  // namespace

// The entries are views into the list's own characters and must not outlive them. Empty entries
// are kept: "a.9q/" gives "a.9q" and "".
std::vector<std::string_view> key_file_list_entries(std::string_view list) {
  std::vector<std::string_view> entries;
  for (;;) {
    const auto slash = list.find('/');
    // Without a slash left, npos makes substr take the whole rest.
    entries.push_back(trim_spaces(list.substr(0, slash)));
    if (slash == std::string_view::npos) return entries;
    list.remove_prefix(slash + 1);
  }
}

int decipher_key_files(PieceDecipherer& decipherer, const CipherKey& key,
                       const std::vector<std::string>& names, const OutputPolicy& policy) {
  for (const std::string& name : names)
    if (int rc = detail::decode_key_file(decipherer, key, name, list_output(name), policy)) return rc;
  return 0;
}

int decipher_key_file_list(PieceDecipherer& decipherer, const CipherKey& key,
                           std::string_view list, const OutputPolicy& policy) {
  std::vector<std::string> names;
  // All names are converted before the first file is opened.
  for (std::string_view entry : key_file_list_entries(list)) names.push_back(platform::native_file_name(entry));
  return decipher_key_files(decipherer, key, names, policy);
}

}  // namespace keyaccess
