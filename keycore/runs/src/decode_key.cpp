/*
 * Builds the decode key from eight memory bytes read in address order, reversing each half: 01 02
 * 03 04 becomes 04 03 02 01.
 */
#include "keycore/runs/decode_key.h"

namespace keyaccess::runs {

DecodeKey decode_key_from_memory(const std::uint8_t* memory) {
  return {memory[3], memory[2], memory[1], memory[0], memory[7], memory[6], memory[5], memory[4]};
}

int load_decode_key(const MemoryByteReader& read_byte, DecodeKey& key) {
  std::uint8_t memory[8];
  for (std::int16_t address = 0; address < 8; ++address)
    if (int rc = read_byte(address, memory[address])) return rc;
  key = decode_key_from_memory(memory);
  return 0;
}

}  // namespace keyaccess::runs
