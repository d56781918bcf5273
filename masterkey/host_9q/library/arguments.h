// Checks of caller-supplied arguments shared by the exports.
#pragma once
#include <cstdint>
#include <limits>

#include "masterkey/result_codes.h"

namespace host_9q {

// Returned for a missing text, output or code pointer.
using masterkey::kEmptyArgument;

// Statement numbers and lengths are 64-bit inside; the exports hand out 32-bit values.
inline std::int32_t to_int32(std::int64_t value) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value > kMax ? kMax : value);
}

}  // namespace host_9q
