/*
 * Turns instruction text into a 16-byte block and enciphers it as two 8-byte halves. Callers run
 * compile_block first and go on to encipher_block only when it returns 0.
 */
#include "instruction_block.h"

#include <algorithm>
#include <span>

#include "result_codes.h"

namespace belmar_2 {

int compile_block(Compiler& compiler, std::string_view text, InstructionBlock& block) {
  const WalkResult walk = compiler.walk(text);
  if (walk.code != 0) return walk.code;
  // This must precede the copy: 9 statements would write 18 bytes into the 16-byte block.
  if (walk.statements() > 8) return result::kTooManyStatements;
  std::copy(walk.codes.begin(), walk.codes.end(), block.begin());
  // With 3 statements the codes take bytes 0 to 5 and the filler bytes 6 to 15.
  compiler.pad(block, walk.codes.size());
  return result::kOk;
}

int encipher_block(MasterKey& master_key, std::uint32_t k1, std::uint32_t k2,
                   const InstructionBlock& block, InstructionBlock& out, int& halves_done) {
  halves_done = 0;
  std::unique_ptr<MasterKeyLink> link;
  if (const int code = master_key.bind(link); code != 0) return code;
  for (int h = 0; h < 2; ++h) {
    std::array<std::uint8_t, 8> half;
    std::copy_n(block.begin() + 8 * h, 8, half.begin());
    if (const int code = link->encipher(k1, k2, half); code != 0) return code;
    // Copied only on success, so a failure at h = 1 leaves the first half in out and halves_done
    // at 1.
    std::copy(half.begin(), half.end(), out.begin() + 8 * h);
    ++halves_done;
  }
  return result::kOk;
}

}  // namespace belmar_2
