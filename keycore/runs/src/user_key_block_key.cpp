/*
 * Passes each block command on to commands_ with the stored key_path_ added, so callers need not
 * say which key is meant, and returns the result code unchanged.
 */
#include "keycore/runs/user_key_block_key.h"

namespace keyaccess::runs {

int UserKeyBlockKey::get_type(std::int32_t& type) {
  // The query also fills two ids; they are dropped here.
  std::int32_t id1 = 0, id2 = 0;
  return commands_.get_type_ids(id1, id2, type, key_path_);
}

int UserKeyBlockKey::run_block(const std::uint8_t* block, KeyRegisters& registers) {
  return commands_.run_block(block, registers, key_path_);
}

int UserKeyBlockKey::run_block_ex(const std::uint8_t* block, KeyRegisters& registers,
                                  std::uint8_t start_slot, BlockFlow& flow) {
  return commands_.run_block_ex(block, registers, key_path_, start_slot, flow);
}

int UserKeyBlockKey::decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) {
  return commands_.decrypt8(key, input, output, key_path_);
}

}  // namespace keyaccess::runs
