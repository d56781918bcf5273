// A lock folder in which one named lock's file cannot be opened: a dangling link lies at
// its name, as a hostile user could plant one. It is QORV_LOCK_DIR for the life of the
// object; locks opened meanwhile (also by a child forked meanwhile) cannot be taken.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "testsupport/scratch_dir.h"

namespace testsupport {

class BlockedLock {
 public:
  explicit BlockedLock(const std::string& lock_name);

 private:
  ScratchDir dir_;
  ScopedEnv env_;
};

// A library call by its name.
struct NamedCall {
  const char* name;
  std::function<int()> call;
};

// Makes the calls in a child forked now, in which the libraries open their locks anew; true
// when each answered `code`. Those that did not are named on standard error.
bool calls_in_child_answer(const std::vector<NamedCall>& calls, int code);

}  // namespace testsupport
