// Waiting in a test for what another thread or process does: a condition polled with a
// bound, never a fixed sleep.
#pragma once
#include <chrono>
#include <functional>

namespace testsupport {

// Checks `condition` every 10 ms until it holds (true) or `bound` has passed (false, after a
// last check).
bool poll_until(const std::function<bool()>& condition,
                std::chrono::milliseconds bound = std::chrono::seconds(5));

}  // namespace testsupport
