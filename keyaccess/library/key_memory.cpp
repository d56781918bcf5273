/*
 * Runs single-byte key commands under KeyHold and wraps them as callbacks, through which keycore
 * reads a slot key byte by byte.
 */
#include "key_memory.h"

#include "export_arguments.h"
#include "library_state.h"

namespace qorv_ex {

int read_memory_byte(std::uint8_t& value, std::int16_t address, const char* key_path) {
  return KeyHold::hold([&] { return KeyHold::commands().read_byte(value, address, key_path); });
}

int write_memory_byte(std::uint8_t value, std::int16_t address, const char* key_path) {
  return KeyHold::hold([&] { return KeyHold::commands().write_byte(value, address, key_path); });
}

// The callable keeps the pointer, not a copy of the text, so key_path must outlive it.
keyaccess::ReadKeyByte memory_byte_reader(const char* key_path) {
  return [key_path](std::int16_t address, std::uint8_t& value) {
    return read_memory_byte(value, address, key_path);
  };
}

keyaccess::WriteKeyByte memory_byte_writer(const char* key_path) {
  return [key_path](std::int16_t address, std::uint8_t value) {
    return write_memory_byte(value, address, key_path);
  };
}

// Only the low 16 bits of slot count: 65537 reads slot 1.
int read_slot_key(int slot, const char* key_path, keyaccess::SlotKey& key) {
  return keyaccess::read_slot_key(memory_byte_reader(key_path), low16(slot), key);
}

}  // namespace qorv_ex
