#pragma once
#include <cstdint>
#include <string_view>

namespace masterkey::compiler {

// Bytes of the compiled set of a text: 0 for an empty text, else 16 x ceil(n / 8) for the
// n statements that its "," make. Wider than 32 bits, so no text overflows it.
std::int64_t compiled_length(std::string_view text);

}  // namespace masterkey::compiler
