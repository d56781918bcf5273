// Random numbers from a script, for tests of what is drawn at random.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "keytool/instruction_pairs.h"

namespace keytool::testing {

// Gives the scripted numbers in order and records each range asked for.
class ScriptedNumbers final : public RandomNumbers {
 public:
  explicit ScriptedNumbers(std::deque<std::uint32_t> script) : script_(std::move(script)) {}
  std::uint32_t Next(std::uint32_t n) override {
    ranges.push_back(n);
    if (script_.empty()) {
      ADD_FAILURE() << "the script of random numbers ran out";
      return 0;
    }
    const std::uint32_t value = script_.front();
    script_.pop_front();
    EXPECT_LT(value, n);
    return value;
  }
  std::vector<std::uint32_t> ranges;

 private:
  std::deque<std::uint32_t> script_;
};

}  // namespace keytool::testing
