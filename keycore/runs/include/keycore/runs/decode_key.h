// The decode key that a user key keeps in memory bytes 0 to 7, as the decipher command
// takes it: each 4-byte half reversed (bytes 3, 2, 1, 0, 7, 6, 5, 4).
#pragma once
#include <cstdint>
#include <functional>

#include "keycore/runs/block_key.h"

namespace keyaccess::runs {

DecodeKey decode_key_from_memory(const std::uint8_t* memory);

// Reads memory bytes 0 to 7 in turn with read_byte (0 or a negative code). On the first
// failure returns its code and leaves `key` as it was; otherwise sets it and returns 0.
using MemoryByteReader = std::function<int(std::int16_t address, std::uint8_t& value)>;
int load_decode_key(const MemoryByteReader& read_byte, DecodeKey& key);

}  // namespace keyaccess::runs
