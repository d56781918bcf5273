// The calendar clock and the seedable generator behind the compiler's random bytes.
// Both are replaceable so that a test can fix every random byte.
#pragma once
#include <cstdint>
#include <memory>

namespace masterkey::compiler {

class Clock {
 public:
  virtual ~Clock() = default;
  // Calendar time in whole seconds.
  virtual std::int64_t seconds() const = 0;
};

class SeededGenerator {
 public:
  virtual ~SeededGenerator() = default;
  virtual void seed(std::uint32_t seed) = 0;
  // The next value, 0 to 32767.
  virtual std::uint32_t next() = 0;
};

// The generator of the C run-time library the toolkit was designed with: a 32-bit linear
// congruential state, seeded directly, each value being bits 30-16 of the new state.
class CrtGenerator final : public SeededGenerator {
 public:
  void seed(std::uint32_t seed) override { state_ = seed; }
  std::uint32_t next() override;

 private:
  std::uint32_t state_ = 1;
};

std::unique_ptr<Clock> make_system_clock();

}  // namespace masterkey::compiler
