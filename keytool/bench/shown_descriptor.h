// The descriptor on which each child of keytool's start benchmark tells that its window has
// been painted.
#pragma once

namespace keytool::bench {

constexpr int kShownFd = 3;

}  // namespace keytool::bench
