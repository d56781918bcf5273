/*
 * Supplies random numbers from one shared Mersenne Twister; until Randomize seeds it from the
 * clock, it yields the same sequence in every run.
 */
#include "keytool/clock_random.h"

#include <chrono>
#include <random>

namespace keytool {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

}  // namespace

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Generator().seed(static_cast<std::mt19937::result_type>(
      std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

// range must be at least 1; Random(6) gives 0 to 5.
std::uint32_t Random(std::uint32_t range) {
  return std::uniform_int_distribution<std::uint32_t>(0, range - 1)(Generator());
}

}  // namespace keytool
