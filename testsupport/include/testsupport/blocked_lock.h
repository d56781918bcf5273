// Lock folders that the named locks cannot use as they would, and calls made where they
// lie.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "testsupport/scratch_dir.h"

namespace testsupport {

// A lock folder in which one named lock's file cannot be opened: a dangling link lies at
// its name, as a hostile user could plant one. It is QORV_LOCK_DIR for the life of the
// object; locks opened meanwhile (also by a child forked meanwhile) cannot be taken.
class BlockedLock {
 public:
  explicit BlockedLock(const std::string& lock_name);

 private:
  ScratchDir dir_;
  ScopedEnv env_;
};

// A lock folder that another user made first, before any lock was opened: QORV_LOCK_DIR
// names it for the life of the object. It belongs to another user where this process can
// give it one (as root), else every user may write to it; either way it is no folder for
// lock files. Locks opened meanwhile (also by a child forked meanwhile) find no lock folder.
class SquattedLockFolder {
 public:
  SquattedLockFolder();
  // Whether nothing has been written into the folder.
  bool untouched() const;

 private:
  ScratchDir dir_;
  std::string folder_;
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
