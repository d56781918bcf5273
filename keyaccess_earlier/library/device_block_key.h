// A key as the shared runners and decipherers see it, over the bound NT_KEYDRV3 entries and
// the lock osmer_qorv_ex.
#pragma once
#include "device_library.h"
#include "keycore/runs/block_key.h"

namespace qorv_ex3 {

class DeviceBlockKey final : public keyaccess::runs::BlockKey {
 public:
  // entries and key_path (null: the first key) must outlive the object.
  DeviceBlockKey(const DeviceEntries& entries, const char* key_path) : entries_(entries), key_path_(key_path) {}

  bool lock() override;
  void unlock() override;
  int get_type(std::int32_t& type) override;
  int run_block(const std::uint8_t* block, keyaccess::KeyRegisters& registers) override;
  int run_block_ex(const std::uint8_t* block, keyaccess::KeyRegisters& registers, std::uint8_t start_slot,
                   keyaccess::BlockFlow& flow) override;
  int decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) override;
  // The key's version (NT_GetIDVersion), for the folder decoding.
  int get_version(std::int32_t& version);

 private:
  const DeviceEntries& entries_;
  const char* key_path_;
};

}  // namespace qorv_ex3
