/*
 * Deciphers the files named in a slash-separated list, one after the other. Each entry is trimmed,
 * its kind picks the output settings, and the first error ends the run, leaving later entries
 * untouched.
 */
#include "keyaccess/key_files.h"
#include "key_file_output.h"
#include "platform/paths.h"

namespace keyaccess {

namespace {

// Only spaces are cut, not tabs; an entry of nothing but spaces becomes empty.
std::string_view trim_spaces(std::string_view entry) {
  const auto first = entry.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return entry.substr(first, entry.find_last_not_of(' ') - first + 1);
}

KeyFileOutput list_output(std::string_view entry) {
  switch (key_file_kind(entry)) {
    case KeyFileKind::Block9q: return {"qqq", false};
    case KeyFileKind::Text9t: return {"ttt", true};
    case KeyFileKind::Text9p: return {"ppp", true};
    case KeyFileKind::Other: break;
  }
  return {};
}

}  // namespace

int decipher_key_file_list(PieceDecipherer& decipherer, const CipherKey& key,
                           std::string_view list, const OutputPolicy& policy) {
  while (true) {
    const auto slash = list.find('/');
    const std::string_view entry = trim_spaces(list.substr(0, slash));
    const std::string name = platform::to_native_separators(entry);
    // The kind is taken from the entry as written, not from the converted name. Empty entries, as
    // in "a//b", are passed on too.
    if (int rc = detail::decode_key_file(decipherer, key, name, list_output(entry), policy)) return rc;
    if (slash == std::string_view::npos) return 0;
    list.remove_prefix(slash + 1);
  }
}

}  // namespace keyaccess
