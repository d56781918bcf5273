/*
 * Sizes the compiled form by counting commas, without compiling: 9 statements round up to 2
 * blocks, 32 bytes, and an empty text needs 0.
 */
#include "masterkey/compiler/compiled_length.h"

#include <algorithm>

#include "masterkey/compiler/instruction_code.h"

namespace masterkey::compiler {

std::int64_t compiled_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto n = static_cast<std::int64_t>(std::count(text.begin(), text.end(), ',')) + 1;
  const auto per_block = static_cast<std::int64_t>(kStatementsPerBlock);
  return (n + per_block - 1) / per_block * static_cast<std::int64_t>(kBlockSize);
}

}  // namespace masterkey::compiler
