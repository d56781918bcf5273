/*
 * Forwards the block-key operations to the bound device entries, with the key path fixed at
 * construction. Results land in locals first and reach the caller only on code 0, so a failed call
 * leaves registers, flow, output and version as they were. No operation locks by itself: callers
 * bracket them with lock() and unlock(), which both use the one lock of device_lock().
 */
#include "device_block_key.h"

#include <algorithm>

#include "device_frame.h"

namespace qorv_ex3 {

bool DeviceBlockKey::lock() { return device_lock().lock(); }
void DeviceBlockKey::unlock() { device_lock().unlock(); }

int DeviceBlockKey::get_type(std::int32_t& type) {
  std::int32_t id1 = 0, id2 = 0, new_type = 0;
  const int rc = entries_.get_id_ex(&id1, &id2, &new_type, key_path_);
  if (rc == 0) type = new_type;
  return rc;
}

int DeviceBlockKey::run_block(const std::uint8_t* block, keyaccess::KeyRegisters& registers) {
  keyaccess::KeyRegisters r = registers;
  const int rc = entries_.calculate(block, &r.a, &r.b, &r.c, &r.d, key_path_);
  if (rc == 0) registers = r;
  return rc;
}

int DeviceBlockKey::run_block_ex(const std::uint8_t* block, keyaccess::KeyRegisters& registers,
                                 std::uint8_t start_slot, keyaccess::BlockFlow& flow) {
  // Registers and jump flow are committed together, so new registers are never paired with an old
  // flow.
  keyaccess::KeyRegisters r = registers;
  keyaccess::BlockFlow f;
  const int rc =
      entries_.calculate_ex(block, &r.a, &r.b, &r.c, &r.d, key_path_, start_slot, &f.flow, &f.offset, &f.position);
  if (rc == 0) {
    registers = r;
    flow = f;
  }
  return rc;
}

int DeviceBlockKey::decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) {
  // The local piece also lets input and output be the same buffer.
  std::uint8_t piece[8] = {};
  const int rc = entries_.e_dec(key, input, piece, key_path_);
  if (rc == 0) std::copy(piece, piece + 8, output);
  return rc;
}

int DeviceBlockKey::get_version(std::int32_t& version) {
  std::int32_t id = 0, new_version = 0;
  const int rc = entries_.get_id_version(&id, &new_version, key_path_);
  if (rc == 0) version = new_version;
  return rc;
}

}  // namespace qorv_ex3
