/*
 * Walks a folder tree in sorted order and deciphers the key files whose names end with a given
 * suffix. The tree routine checks the folder, then the key's version, and then makes two full
 * walks, text files first. Within a walk, subfolders are entered as their names come up, and the
 * first nonzero code ends everything.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "keycore/result_codes.h"
#include "keycore/key_files.h"
#include "platform/paths.h"

namespace keyaccess {

namespace {

bool ends_with_any_case(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - std::ptrdiff_t(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// Skip also covers entries that cannot be examined, so these do not stop a walk.
enum class EntryKind { Folder, File, Skip };

// Folders are entered only as themselves: a symbolic link to a folder is skipped, one to a
// regular file counts as that file.
EntryKind entry_kind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return EntryKind::Skip;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  // For a link, stat overwrites st with the target's data. A dangling link fails here, and a link
  // to a folder then fails the regular-file test below.
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return EntryKind::Skip;
  return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Skip;
}

// The entry names of a folder other than "." and "..", sorted; the folder is closed before
// any of them is walked.
std::vector<std::string> folder_entries(const std::string& path) {
  std::vector<std::string> names;
  // A folder that cannot be opened yields no names and so counts as empty, not as an error.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // readdir promises no order; sorting makes the walk, and the file it stops at, repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int decipher_key_folder(PieceDecipherer& decipherer, const CipherKey& key,
                        const std::string& folder, std::string_view suffix,
                        const OutputPolicy& policy, const KeyFileFilter& admit) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  // The names were collected before the loop, so outputs written into this folder do not join the
  // current walk.
  for (const std::string& name : folder_entries(path)) {
    const std::string entry = path + name;
    int rc = 0;
    switch (entry_kind(entry)) {
      case EntryKind::Folder: rc = decipher_key_folder(decipherer, key, entry, suffix, policy, admit); break;
      case EntryKind::File:
        // The suffix is matched against the bare name, while the filter gets the full path.
        // Without a filter every matching file is taken.
        if (ends_with_any_case(name, suffix) && (!admit || admit(entry)))
          rc = decipher_key_file(decipherer, key, entry, policy);
        break;
      case EntryKind::Skip: break;
    }
    if (rc != 0) return rc;
  }
  return 0;
}

// An empty name stands for the program's folder. Its trailing slash is dropped because
// key_folder_found refuses one; a bare "/" stays as it is.
std::string resolve_key_folder(std::string_view folder) {
  if (!folder.empty()) return platform::native_file_name(folder);
  std::string program = platform::program_folder();
  if (program.size() > 1 && program.back() == '/') program.pop_back();
  return program;
}

// Only existence is asked for, so a plain file passes too and the walks then find nothing in it.
bool key_folder_found(const std::string& folder) {
  struct stat st {};
  if (folder.empty() || folder.back() == '/') return false;
  return ::lstat(folder.c_str(), &st) == 0;
}

int decipher_key_folder_tree(PieceDecipherer& decipherer, const CipherKey& key,
                             const std::string& folder, const KeyVersionQuery& query_version,
                             const OutputPolicy& policy, const KeyFileFilter& admit) {
  if (!key_folder_found(folder)) return kFolderNotFound;
  std::int32_t version = 0;
  if (int rc = query_version(version)) return rc;
  if (version != kFolderKeyVersion) return kKeyVersionRefused;
  // Every text file of the tree before the first block file.
  if (int rc = decipher_key_folder(decipherer, key, folder, ".9t", policy, admit)) return rc;
  return decipher_key_folder(decipherer, key, folder, ".9q", policy, admit);
}

}  // namespace keyaccess
