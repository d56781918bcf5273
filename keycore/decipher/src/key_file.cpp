/*
 * Turns one key file into its deciphered output. The last two characters of the name give the
 * kind, the kind gives the output's ending, and decode_key_file deciphers the two-piece head and
 * may copy a text tail after it as it stands. Single files and lists share that routine and differ
 * only in the form they pass.
 */
#include <cctype>

#include "keycore/result_codes.h"
#include "keycore/key_files.h"
#include "keycore/key_files_io.h"
#include "key_file_output.h"

namespace keyaccess {

// No dot is needed: "file9q" counts as Block9q. The size check keeps the index of the
// second-to-last character in range.
KeyFileKind key_file_kind(std::string_view name) {
  if (name.size() < 2) return KeyFileKind::Other;
  if (name[name.size() - 2] != '9') return KeyFileKind::Other;
  switch (std::tolower(static_cast<unsigned char>(name.back()))) {
    case 'q': return KeyFileKind::Block9q;
    case 't': return KeyFileKind::Text9t;
    case 'p': return KeyFileKind::Text9p;
    default: return KeyFileKind::Other;
  }
}

// Drops the two characters that tell the kind and keeps the dot: "sub/b.9T" with "ttt" gives
// "sub/b.ttt".
std::string key_file_output_name(std::string_view name, std::string_view ending) {
  std::string out(name.substr(0, name.size() < 2 ? 0 : name.size() - 2));
  out += ending;
  return out;
}

std::string_view key_file_output_ending(KeyFileKind kind) {
  switch (kind) {
    case KeyFileKind::Block9q: return "qqq";
    case KeyFileKind::Text9t: return "ttt";
    case KeyFileKind::Text9p: return "ppp";
    case KeyFileKind::Other: break;
  }
  return {};
}

namespace detail {

int decode_key_file(PieceDecipherer& decipherer, const CipherKey& key, const std::string& name,
                    KeyFileOutput form, const OutputPolicy& policy) {
  std::uint8_t head[kKeyFileHeadSize];
  files::FileIdentity source_identity;
  {
    auto source = files::InputFile::open(name);
    if (!source) return kFileNotOpened;
    // A short file has no head to decipher.
    if (!source->read_exact(head, kKeyFileHeadSize)) return kPieceReadFailed;
    // Kept after the source is closed, for the comparison when the output is created.
    source_identity = source->identity();
  }
  // Both pieces are deciphered before any output exists, so a failure on either creates no file.
  if (int rc = decipherer.decipher_piece(key, head, head)) return rc;
  if (int rc = decipherer.decipher_piece(key, head + kPieceSize, head + kPieceSize)) return rc;
  if (form.ending.empty()) return 0;

  auto output = files::OutputFile::create(key_file_output_name(name, form.ending),
                                          {policy.clear_attributes, &source_identity});
  if (!output) return kFileNotOpened;
  if (!output->write_all(head, kKeyFileHeadSize)) return kFileWriteFailed;
  if (!form.with_tail) return 0;

  // From here on a failure leaves an output that holds the head.
  auto source = files::InputFile::open(name);
  if (!source) return kFileNotOpened;
  std::uint8_t tail[kKeyFileTailLimit];
  if (!source->seek(kKeyFileHeadSize)) return kTailReadFailed;
  // Fewer bytes than the limit is no error; a longer tail is cut at the limit.
  const auto got = source->read_some(tail, kKeyFileTailLimit);
  if (!got) return kTailReadFailed;
  if (!output->write_all(tail, *got)) return kFileWriteFailed;
  return 0;
}

}  // namespace detail

int decipher_key_file(PieceDecipherer& decipherer, const CipherKey& key, const std::string& name,
                      const OutputPolicy& policy) {
  // Every kind but 9q is text here, so "c.9p" becomes "c.ttt", while a list makes it "c.ppp".
  const KeyFileOutput form = key_file_kind(name) == KeyFileKind::Block9q
                                 ? KeyFileOutput{"qqq", false}
                                 : KeyFileOutput{"ttt", true};
  return detail::decode_key_file(decipherer, key, name, form, policy);
}

}  // namespace keyaccess
