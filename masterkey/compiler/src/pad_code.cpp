/*
 * Fills the rest of a buffer with filler codes, seeding the generator with the clock's second plus
 * the byte position for each byte.
 */
#include "masterkey/compiler/instruction_compiler.h"
#include "operation.h"

namespace masterkey::compiler {

void InstructionCompiler::pad_code(std::span<std::uint8_t> buffer, std::size_t first) {
  for (std::size_t k = first; k < buffer.size(); k += 2) {
    const auto offset = static_cast<std::int64_t>(k);
    // One value gives both register fields.
    const int r = static_cast<int>(seeded_value(offset) % 4);
    // A remainder of 2 gives 0xAC: 2 in both register fields, then the filler nibble.
    buffer[k] = operation_byte(r, r, operation::kFiller);
    // In a buffer of odd size the last code has room for its operation byte only.
    if (k + 1 < buffer.size()) buffer[k + 1] = static_cast<std::uint8_t>(seeded_value(offset + 1) & 0xFF);
  }
}

}  // namespace masterkey::compiler
