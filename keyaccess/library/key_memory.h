// Single bytes of the user key's memory, each one exchange in its own hold of the key lock,
// and the slot keys read that way.
#pragma once
#include <cstdint>

#include "keycore/memory_strings.h"

namespace qorv_ex {

int read_memory_byte(std::uint8_t& value, std::int16_t address, const char* key_path);
int write_memory_byte(std::uint8_t value, std::int16_t address, const char* key_path);

keyaccess::ReadKeyByte memory_byte_reader(const char* key_path);
keyaccess::WriteKeyByte memory_byte_writer(const char* key_path);

// The key of a memory slot (its low 16 bits counting), for the slot-keyed deciphering.
int read_slot_key(int slot, const char* key_path, keyaccess::SlotKey& key);

}  // namespace qorv_ex
