// Changes of the three passwords, each stored in two 4-byte writes in one hold, both
// authorised by the write password.
#include <algorithm>

#include "device_frame.h"
#include "nt_keydrv3/memory_map.h"
#include "qorv_ex3.h"
#include "keyaccess_earlier/result_codes.h"

using namespace qorv_ex3;

namespace {

int change_password(std::int32_t address, const char* old1, const char* old2, const char* new1,
                    const char* new2, const char* KeyPath) {
  KeyPassword old_password = key_password(old1, old2);
  const KeyPassword new_password = key_password(new1, new2);
  return with_device(kDeviceLibraryMissing, [&](const DeviceEntries& e) {
    int rc = e.write(new_password.data(), address, 4, old_password.data(), KeyPath);
    if (rc != 0) return rc;
    // After the first half the key holds a write password that is half new, half old.
    if (address == nt_keydrv3::kWritePasswordAddress)
      std::copy_n(new_password.begin(), 4, old_password.begin());
    return e.write(new_password.data() + 4, address + 4, 4, old_password.data(), KeyPath);
  });
}

}  // namespace

int ChangeOffLambPwd(const char* old1, const char* old2, const char* new1, const char* new2, const char* KeyPath) {
  return change_password(nt_keydrv3::kOffLampPasswordAddress, old1, old2, new1, new2, KeyPath);
}

int ChangeReadPwd(const char* old1, const char* old2, const char* new1, const char* new2, const char* KeyPath) {
  return change_password(nt_keydrv3::kReadPasswordAddress, old1, old2, new1, new2, KeyPath);
}

int ChangeWritePwd(const char* old1, const char* old2, const char* new1, const char* new2, const char* KeyPath) {
  return change_password(nt_keydrv3::kWritePasswordAddress, old1, old2, new1, new2, KeyPath);
}
