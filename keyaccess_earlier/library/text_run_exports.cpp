// Texts passed through the first key found, one character per plain block run. The file
// and its head are checked before NT_KEYDRV3 is bound.
#include <cstring>
#include <memory>
#include <string>

#include "device_block_key.h"
#include "device_library.h"
#include "keycore/runs/key_holds.h"
#include "keycore/text_runs.h"
#include "platform/paths.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"

using namespace qorv_ex3;

namespace {

// NT_KEYDRV3 bound when the first character is run, or after the checks when none is.
class DeviceOnDemand {
 public:
  const DeviceEntries* entries() {
    if (!library_) library_ = std::make_unique<DeviceLibrary>();
    return library_->bound() ? &library_->entries() : nullptr;
  }

 private:
  std::unique_ptr<DeviceLibrary> library_;
};

// produce(run, result) is one of the shared text runs.
template <class Produce>
int text_run(char* out, Produce&& produce) {
  DeviceOnDemand device;
  const keyaccess::RunTextBlock run = [&](const std::uint8_t* block, keyaccess::KeyRegisters& registers) {
    const DeviceEntries* entries = device.entries();
    if (!entries) return kDeviceLibraryMissing;
    DeviceBlockKey key(*entries, "");
    return keyaccess::runs::run_block_held(key, block, registers, keyaccess::runs::Tries::Once);
  };
  std::string result;
  if (const int rc = produce(run, result); rc != 0) return rc;
  if (!device.entries()) return kDeviceLibraryMissing;
  std::memcpy(out, result.data(), result.size());
  out[result.size()] = '\0';
  return 0;
}

}  // namespace

int CalText(const char* file, char* out) {
  if (!file || !out) return kBadRange;
  return text_run(out, [&](const keyaccess::RunTextBlock& run, std::string& result) {
    return keyaccess::run_file_text(platform::native_file_name(file), run, result);
  });
}

int CalText_2(const char* text, const char* file, char* out) {
  if (!text || !file || !out) return kBadRange;
  return text_run(out, [&](const keyaccess::RunTextBlock& run, std::string& result) {
    return keyaccess::run_caller_text(text, platform::native_file_name(file), run, result);
  });
}
