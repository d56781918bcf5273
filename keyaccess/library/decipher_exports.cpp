// In-key deciphering of 16-byte blocks, buffers and files.
#include <algorithm>

#include "export_arguments.h"
#include "key_memory.h"
#include "keyaccess/data_decipher.h"
#include "keyaccess/file_decipher.h"
#include "keyaccess/module_path.h"
#include "lan/client_branch.h"
#include "platform/export.h"
#include "qorv_ex.h"
#include "user_key_decipherer.h"

using namespace qorv_ex;

namespace {

int decipher_named_file(const keyaccess::CipherKey& key, const char* in_file, const char* out_file,
                        const char* key_path) {
  UserKeyDecipherer decipherer(key_path);
  return keyaccess::decipher_file(decipherer, key, keyaccess::resolve_module_path(in_file),
                                  keyaccess::resolve_module_path(out_file), keyaccess::OutputPolicy{});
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
  if (lan::client_active())
    return lan::forward(lan::Code::EDec7, {h1, h2, has_pieces ? len : 0, in}, {lan::Out::bytes(out)});
  if (!has_pieces) return 0;
  UserKeyDecipherer decipherer(KeyPath);
  return keyaccess::decipher_buffer(decipherer, key_of(h1, h2), in, std::size_t(len), out);
}

QORV_EXPORT int E_Ex_3(const char* h1, const char* h2, const char* inFile, const char* outFile,
                       const char* KeyPath) {
  if (any_null(h1, h2, inFile, outFile)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EEx3, {h1, h2, inFile, outFile});
  return decipher_named_file(key_of(h1, h2), inFile, outFile, KeyPath);
}

QORV_EXPORT int E_Ex_4(int slot, const char* inFile, const char* outFile, const char* KeyPath) {
  if (any_null(inFile, outFile)) return kMissingArgument;
  if (lan::client_active()) return lan::forward(lan::Code::EEx4, {slot, inFile, outFile});
  keyaccess::SlotKey key;
  if (int rc = read_slot_key(slot, KeyPath, key)) return rc;
  return decipher_named_file(key, inFile, outFile, KeyPath);
}
