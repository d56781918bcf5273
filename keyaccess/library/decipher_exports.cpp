// In-key deciphering of 16-byte blocks, buffers and files.
#include <algorithm>
#include <cstddef>

#include "export_arguments.h"
#include "key_memory.h"
#include "keycore/data_decipher.h"
#include "keycore/result_codes.h"
#include "keycore/file_decipher.h"
#include "keycore/memory_strings.h"
#include "keycore/module_path.h"
#include "lan/client_branch.h"
#include "platform/export.h"
#include "qorv_ex.h"
#include "user_key_decipherer.h"

using namespace qorv_ex;

namespace {

// Names too long for their fields cannot reach the server: the call answers as for an
// input it cannot open or an output it cannot create.
lan::In sent_input(const char* name) { return lan::In(name, lan::IfTooLong{keyaccess::kFileNotOpened}); }
lan::In sent_output(const char* name) { return lan::In(name, lan::IfTooLong{keyaccess::kOutputNotCreated}); }

int decipher_named_file(const keyaccess::CipherKey& key, const char* in_file, const char* out_file,
                        const char* key_path) {
  UserKeyDecipherer decipherer(key_path);
  return keyaccess::decipher_file(decipherer, key, keyaccess::resolve_module_path(in_file),
                                  keyaccess::resolve_module_path(out_file), keyaccess::OutputPolicy{});
}

// E_Dec_7 through the server: only whole pieces are sent, so that the bytes after the
// last one stay as they are, and a buffer longer than a request holds goes in several
// requests, piece after piece as a local call deciphers them (a failure ends the call
// with the pieces before it written).
int forward_pieces(const char* h1, const char* h2, const std::uint8_t* in, std::size_t len, std::uint8_t* out) {
  constexpr std::size_t piece = keyaccess::kPieceSize;
  const std::size_t most = lan::most_request_bytes(lan::Code::EDec7) / piece * piece;
  std::size_t left = len / piece * piece;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(left, most);
    if (int rc = lan::forward(lan::Code::EDec7, {h1, h2, int(n), n ? in + at : in},
                              {lan::Out::bytes(n ? out + at : out)}))
      return rc;
    at += n;
    left -= n;
  } while (left > 0);
  return 0;
}

}  // namespace

QORV_EXPORT int E_Dec(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out) {
  if (any_null(key, in, out)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EDec, {key, in}, {lan::Out::bytes(out)});
  keyaccess::CipherKey first_half;
  std::copy_n(key, first_half.size(), first_half.begin());
  UserKeyDecipherer decipherer("");
  return keyaccess::decipher_block(decipherer, first_half, in, out);
}

QORV_EXPORT int E_Dec_6(const char* h1, const char* h2, const std::uint8_t* in, std::uint8_t* out,
                        const char* KeyPath) {
  if (any_null(h1, h2, in, out)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EDec2, {h1, h2, in}, {lan::Out::bytes(out)});
  UserKeyDecipherer decipherer(KeyPath);
  return keyaccess::decipher_block(decipherer, key_of(h1, h2), in, out);
}

QORV_EXPORT int E_Dec_2(const char* h1, const char* h2, const std::uint8_t* in, std::uint8_t* out) {
  return E_Dec_6(h1, h2, in, out, "");
}

QORV_EXPORT int E_Dec_7(const char* h1, const char* h2, const std::uint8_t* in, int len,
                        std::uint8_t* out, const char* KeyPath) {
  const bool has_pieces = len >= int(keyaccess::kPieceSize);
  if (any_null(h1, h2) || (has_pieces && any_null(in, out))) return kMissingArgument;
  if (lan::client_active()) return forward_pieces(h1, h2, in, has_pieces ? std::size_t(len) : 0, out);
  if (!has_pieces) return 0;
  UserKeyDecipherer decipherer(KeyPath);
  return keyaccess::decipher_buffer(decipherer, key_of(h1, h2), in, std::size_t(len), out);
}

QORV_EXPORT int E_Ex_3(const char* h1, const char* h2, const char* inFile, const char* outFile,
                       const char* KeyPath) {
  if (any_null(h1, h2, inFile, outFile)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EEx3, {h1, h2, sent_input(inFile), sent_output(outFile)});
  return decipher_named_file(key_of(h1, h2), inFile, outFile, KeyPath);
}

QORV_EXPORT int E_Ex_4(int slot, const char* inFile, const char* outFile, const char* KeyPath) {
  if (any_null(inFile, outFile)) return kMissingArgument;
  if (lan::client_active()) {
    // The slot is checked before any file, as in a local call.
    if (!keyaccess::slot_in_range(low16(slot))) return keyaccess::kSlotOutOfRange;
    return lan::forward(lan::Code::EEx4, {slot, sent_input(inFile), sent_output(outFile)});
  }
  keyaccess::SlotKey key;
  if (int rc = read_slot_key(slot, KeyPath, key)) return rc;
  return decipher_named_file(key, inFile, outFile, KeyPath);
}
