// A runtime folder in which one named lock's file cannot be opened: a dangling link lies at
// its name, as a hostile user could plant one. It is XDG_RUNTIME_DIR for the life of the
// object; locks opened meanwhile (also by a child forked meanwhile) cannot be taken.
#pragma once
#include <string>

#include "testsupport/scratch_dir.h"

namespace testsupport {

class BlockedLock {
 public:
  explicit BlockedLock(const std::string& lock_name);

 private:
  ScratchDir dir_;
  ScopedEnv env_;
};

}  // namespace testsupport
