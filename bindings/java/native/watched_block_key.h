// A BlockKey that passes everything on and remembers whether a block was sent to run, so a
// caller can tell a set that failed before its run from one that failed while running.
#pragma once
#include "keycore/runs/block_key.h"

namespace jbelmarex {

class WatchedBlockKey final : public keyaccess::runs::BlockKey {
 public:
  explicit WatchedBlockKey(keyaccess::runs::BlockKey& key) : key_(key) {}

  bool ran_a_block() const { return ran_a_block_; }

  bool lock() override { return key_.lock(); }
  void unlock() override { key_.unlock(); }
  int get_type(std::int32_t& type) override { return key_.get_type(type); }
  int run_block(const std::uint8_t* block, keyaccess::KeyRegisters& registers) override {
    ran_a_block_ = true;
    return key_.run_block(block, registers);
  }
  int run_block_ex(const std::uint8_t* block, keyaccess::KeyRegisters& registers,
                   std::uint8_t start_slot, keyaccess::BlockFlow& flow) override {
    ran_a_block_ = true;
    return key_.run_block_ex(block, registers, start_slot, flow);
  }
  int decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) override {
    return key_.decrypt8(key, input, output);
  }

 private:
  keyaccess::runs::BlockKey& key_;
  bool ran_a_block_ = false;
};

}  // namespace jbelmarex
