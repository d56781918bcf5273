// A settable clock and a generator that records its seeds, for exact random bytes in tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "masterkey/compiler/instruction_compiler.h"

namespace masterkey::compiler::testing {

class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::shared_ptr<std::int64_t> now) : now_(std::move(now)) {}
  std::int64_t seconds() const override { return *now_; }

 private:
  std::shared_ptr<std::int64_t> now_;
};

// Answers value_of(seed) as the first value after each seed and records the seeds.
class RecordingGenerator final : public SeededGenerator {
 public:
  RecordingGenerator(std::function<std::uint32_t(std::uint32_t)> value_of,
                     std::shared_ptr<std::vector<std::uint32_t>> seeds)
      : value_of_(std::move(value_of)), seeds_(std::move(seeds)) {}
  void seed(std::uint32_t seed) override {
    seed_ = seed;
    seeds_->push_back(seed);
  }
  std::uint32_t next() override { return value_of_(seed_); }

 private:
  std::function<std::uint32_t(std::uint32_t)> value_of_;
  std::shared_ptr<std::vector<std::uint32_t>> seeds_;
  std::uint32_t seed_ = 0;
};

// A compiler whose clock a test sets and, optionally, whose generator answers a fixed rule.
struct CompilerWithFakes {
  std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(1000);
  std::shared_ptr<std::vector<std::uint32_t>> seeds = std::make_shared<std::vector<std::uint32_t>>();
  InstructionCompiler compiler;

  CompilerWithFakes() : compiler(std::make_unique<FixedClock>(now), std::make_unique<CrtGenerator>()) {}
  explicit CompilerWithFakes(std::function<std::uint32_t(std::uint32_t)> value_of)
      : compiler(std::make_unique<FixedClock>(now), std::make_unique<RecordingGenerator>(std::move(value_of), seeds)) {}
};

}  // namespace masterkey::compiler::testing
