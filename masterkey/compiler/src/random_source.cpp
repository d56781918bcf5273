/*
 * Supplies the system clock and the default generator.
 */
#include <ctime>

#include "masterkey/compiler/random_source.h"

namespace masterkey::compiler {
namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t seconds() const override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

}  // namespace

std::uint32_t CrtGenerator::next() {
  // Unsigned arithmetic wraps modulo 2^32, as the generator requires. Seed 1 gives state 2745024
  // and the value 41.
  state_ = state_ * 214013u + 2531011u;
  return (state_ >> 16) & 0x7FFFu;
}

std::unique_ptr<Clock> make_system_clock() { return std::make_unique<SystemClock>(); }

}  // namespace masterkey::compiler
