// Instruction sets run in the key: compiled sets read from a file and deciphered by the key,
// and the code buffer as it stands.
#pragma once
#include <cstdint>
#include <string>

#include "keycore/runs/user_key_block_key.h"
#include "keycore/user_key_commands.h"

namespace jbelmarex {

// The user key at key_path (empty: the first one found) as the block runners see it.
keyaccess::runs::UserKeyBlockKey block_key(const std::string& key_path);

// Deciphers `length` bytes at `offset` of the compiled file in the key under the decode key,
// then runs their blocks with plain block commands. The registers afterwards go to the
// register block unless the set failed before its run. Java passes both as a short: they
// count from 0 to 65535, since no caller means a negative position.
int run_compiled_file(const std::string& code_file, std::uint16_t offset, std::uint16_t length,
                      keyaccess::KeyRegisters registers, const std::string& key_path,
                      std::int32_t max_blocks);
// Runs the code buffer's whole blocks; the registers go to the register block only on success.
int run_code_buffer(keyaccess::KeyRegisters registers, const std::string& key_path,
                    std::int32_t max_blocks);

}  // namespace jbelmarex
