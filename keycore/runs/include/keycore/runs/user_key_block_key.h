// The BlockKey of libraries that speak the user-key commands through a KeyTransport and
// hold a named lock: one key, addressed by its KeyPath (empty or null: the first key found).
#pragma once
#include "keycore/runs/block_key.h"
#include "keycore/user_key_commands.h"
#include "platform/named_lock.h"

namespace keyaccess::runs {

class UserKeyBlockKey final : public BlockKey {
 public:
  // All three must outlive the object; key_path may be null.
  UserKeyBlockKey(UserKeyCommands& commands, platform::NamedLock& lock, const char* key_path)
      : commands_(commands), lock_(lock), key_path_(key_path) {}

  bool lock() override { return lock_.lock(); }
  void unlock() override { lock_.unlock(); }
  int get_type(std::int32_t& type) override;
  int run_block(const std::uint8_t* block, KeyRegisters& registers) override;
  int run_block_ex(const std::uint8_t* block, KeyRegisters& registers, std::uint8_t start_slot,
                   BlockFlow& flow) override;
  int decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) override;

 private:
  UserKeyCommands& commands_;
  platform::NamedLock& lock_;
  const char* key_path_;
};

}  // namespace keyaccess::runs
