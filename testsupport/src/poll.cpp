/*
 * Checks a condition about every 10 ms until it holds or the bound passes; a zero bound still gets
 * one check.
 */
#include "testsupport/poll.h"

#include <thread>

namespace testsupport {

bool poll_until(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
