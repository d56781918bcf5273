// In-key deciphering of 16-byte blocks, buffers and files through NT_E_Dec. Nothing but the
// slot check and name resolving comes before the binding.
#include <algorithm>
#include <string>

#include "device_decipherer.h"
#include "device_frame.h"
#include "keycore/data_decipher.h"
#include "keycore/file_decipher.h"
#include "keycore/module_path.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"
#include "slot_key.h"

using namespace qorv_ex3;

namespace {

// Outputs are created over what is there, without making a read-only file writable first.
constexpr keyaccess::OutputPolicy kKeepAttributes{.clear_attributes = false};

template <class F>
int decipher_on_device(const char* key_path, F&& decipher) {
  return with_device_unlocked(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    DeviceBlockKey key(e, key_path);
    DeviceDecipherer decipherer(key);
    return decipher(decipherer);
  });
}

}  // namespace

int E_Dec(const unsigned char* key, const unsigned char* in, unsigned char* out) {
  if (!key || !in || !out) return kBadRange;
  keyaccess::CipherKey first_half;
  std::copy_n(key, first_half.size(), first_half.begin());
  return decipher_on_device(
      "", [&](DeviceDecipherer& d) { return keyaccess::decipher_block(d, first_half, in, out); });
}

int E_Dec_6(const char* h1, const char* h2, const unsigned char* in, unsigned char* out, const char* KeyPath) {
  if (!in || !out) return kBadRange;
  const KeyPassword key = key_password(h1, h2);
  return decipher_on_device(KeyPath, [&](DeviceDecipherer& d) { return keyaccess::decipher_block(d, key, in, out); });
}

int E_Dec_2(const char* h1, const char* h2, const unsigned char* in, unsigned char* out) {
  return E_Dec_6(h1, h2, in, out, "");
}

int E_Dec_7(const char* h1, const char* h2, const unsigned char* in, int len, unsigned char* out,
            const char* KeyPath) {
  const std::size_t length = len > 0 ? std::size_t(len) : 0;
  if (length >= keyaccess::kPieceSize && (!in || !out)) return kBadRange;
  const KeyPassword key = key_password(h1, h2);
  return decipher_on_device(KeyPath,
                            [&](DeviceDecipherer& d) { return keyaccess::decipher_buffer(d, key, in, length, out); });
}

int E_Ex_3(const char* h1, const char* h2, const char* inFile, const char* outFile, const char* KeyPath) {
  if (!inFile || !outFile) return kBadRange;
  const std::string input = keyaccess::resolve_module_path(inFile);
  const std::string output = keyaccess::resolve_module_path(outFile);
  const KeyPassword key = key_password(h1, h2);
  return decipher_on_device(KeyPath, [&](DeviceDecipherer& d) {
    return keyaccess::decipher_file(d, key, input, output, kKeepAttributes);
  });
}

int E_Ex_4(int slot, const char* inFile, const char* outFile, const char* h1, const char* h2, const char* KeyPath) {
  if (!inFile || !outFile) return kBadRange;
  SlotKeyTexts texts;
  if (const int rc = read_slot_key(slot, h1, h2, KeyPath, texts); rc != 0) return rc;
  return E_Ex_3(texts.h1, texts.h2, inFile, outFile, KeyPath);
}
