// Key files (.9q: an enciphered block; .9t, .9p: an enciphered head and a text tail) and
// their deciphered forms written beside them (.qqq; .ttt, .ppp with the first 256 bytes of
// the tail), one file, a list of files, or every key file of a folder tree.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keycore/file_decipher.h"
#include "keycore/result_codes.h"
#include "keycore/piece_decipherer.h"

namespace keyaccess {

// Folder decoding needs a key of this version.
inline constexpr int kFolderKeyVersion = 16;
inline constexpr std::size_t kKeyFileHeadSize = 16;
inline constexpr std::size_t kKeyFileTailLimit = 256;

// By the name's last two characters, in any case; the dot plays no part.
enum class KeyFileKind { Block9q, Text9t, Text9p, Other };
KeyFileKind key_file_kind(std::string_view name);

// The name less its last two characters, followed by ending ("qqq", "ttt" or "ppp").
std::string key_file_output_name(std::string_view name, std::string_view ending);

// The ending of the output that a key file of this kind is deciphered into: "qqq", "ttt"
// or "ppp"; empty for Other, which a list deciphers without writing anything.
std::string_view key_file_output_ending(KeyFileKind kind);

// Deciphers the key file's head into name less two characters + "qqq" (kind 9q) or + "ttt"
// with the tail (every other kind). kFileNotOpened for a source that cannot be opened or an
// output that cannot be created (or would be the source itself); kPieceReadFailed for a
// source shorter than 16 bytes, before anything is deciphered; kTailReadFailed,
// kFileWriteFailed, or the decipherer's code.
int decipher_key_file(PieceDecipherer& decipherer, const CipherKey& key, const std::string& name,
                      const OutputPolicy& policy);

// The entries of a list of key-file names: the texts between the "/" that separate them,
// each without its leading and trailing spaces, in order. Empty entries stay (a list that
// ends with "/" ends with one); there is always at least one entry.
std::vector<std::string_view> key_file_list_entries(std::string_view list);

// Every named file (names as the platform takes them) is opened and its head deciphered;
// 9q names give .qqq, 9t .ttt and 9p .ppp, other names nothing. The first failure ends
// the walk through the names (an empty name fails to open).
int decipher_key_files(PieceDecipherer& decipherer, const CipherKey& key,
                       const std::vector<std::string>& names, const OutputPolicy& policy);

// The entries of the list (key_file_list_entries), each taken as it is, relative to the
// current folder; "\" separates the folders of a name (so "\data\a.9q" is absolute), and a
// name that is not UTF-8 is GBK (platform::native_file_name).
int decipher_key_file_list(PieceDecipherer& decipherer, const CipherKey& key,
                           std::string_view list, const OutputPolicy& policy);

// Which files a folder walk takes, by their full name: every one when empty. A walk
// served to others takes only the files that stay inside the folder it serves.
using KeyFileFilter = std::function<bool(const std::string& path)>;

// Every file below folder whose name ends, in any case, with suffix (".9t" or ".9q") and
// that admit takes, depth first, entries in name order; symbolic links to folders are not
// followed. 0, or the first failing file's code.
int decipher_key_folder(PieceDecipherer& decipherer, const CipherKey& key,
                        const std::string& folder, std::string_view suffix,
                        const OutputPolicy& policy, const KeyFileFilter& admit = {});

// The folder argument of the folder exports: the empty text is the folder of the program,
// any other name is taken as it is ("\" separating its folders, GBK when it is not UTF-8).
std::string resolve_key_folder(std::string_view folder);

// Whether the folder exports find the folder: it exists (a file will do) and its name does
// not end with a separator.
bool key_folder_found(const std::string& folder);

// The folder exports after their key is formed: kFolderNotFound, then query_version (one
// key exchange; its failure is returned), kKeyVersionRefused for a version other than 16,
// then every .9t file of the tree and after them every .9q file (of those admit takes).
using KeyVersionQuery = std::function<int(std::int32_t& version)>;
int decipher_key_folder_tree(PieceDecipherer& decipherer, const CipherKey& key,
                             const std::string& folder, const KeyVersionQuery& query_version,
                             const OutputPolicy& policy, const KeyFileFilter& admit = {});

}  // namespace keyaccess
