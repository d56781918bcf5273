// The run-time random generator seeded from the clock, for values that are not secret
// (the registers a failed evaluation leaves behind).
#pragma once
#include <cstdint>

namespace keytool {

// Seeds the generator from the clock.
void Randomize();
// A value drawn uniformly from 0 to range - 1 (range > 0).
std::uint32_t Random(std::uint32_t range);

}  // namespace keytool
