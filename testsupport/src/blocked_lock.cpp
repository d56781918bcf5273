/*
 * Puts the lock folder into states that hinder taking a lock, for tests of how the code under test
 * copes. Both fixtures point QORV_LOCK_DIR at a folder of their own: one plants a dangling link at
 * a lock's path, the other offers a folder that is foreign or writable by every user.
 * calls_in_child_answer() runs named calls in a forked child and compares their return codes.
 */
#include "testsupport/blocked_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/named_lock.h"
#include "testsupport/child_process.h"
#include "testsupport/other_user.h"

namespace testsupport {

BlockedLock::BlockedLock(const std::string& lock_name) : env_("QORV_LOCK_DIR", dir_.path()) {
  const std::string file = platform::lock_file(lock_name);
  // The link's target is not created here, so opening the path without O_CREAT finds no file.
  if (file.empty() || ::symlink(dir_.file("nowhere").c_str(), file.c_str()) != 0)
    throw std::runtime_error("cannot block the lock " + lock_name);
}

namespace {

// Made whole before QORV_LOCK_DIR names it, so that no lock opened meanwhile (in the child
// that can_act_as_other_users() forks, say) takes it for a folder of the user's own.
std::string squatted_folder(const std::string& path) {
  const bool other_user = can_act_as_other_users();
  if (::mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + path);
  // mkdir's mode is cut by the umask, chmod's is not, so write access for everyone takes this
  // second call.
  if (other_user)
    give_to(path, unused_uid());
  else if (::chmod(path.c_str(), 0777) != 0)
    throw std::runtime_error("cannot open " + path + " to every user");
  return path;
}

}  // namespace

// Members initialise in declaration order: dir_, folder_ and env_ must be declared in that
// sequence.
SquattedLockFolder::SquattedLockFolder()
    : folder_(squatted_folder(dir_.file("locks"))), env_("QORV_LOCK_DIR", folder_) {}

bool SquattedLockFolder::untouched() const { return std::filesystem::is_empty(folder_); }

bool calls_in_child_answer(const std::vector<NamedCall>& calls, int code) {
  return child_succeeded(start_child([&] {
    bool all = true;
    // A mismatch does not stop the loop, so stderr names each failing call.
    for (const NamedCall& call : calls) {
      if (const int rc = call.call(); rc != code) {
        std::fprintf(stderr, "%s gave %d\n", call.name, rc);
        all = false;
      }
    }
    return all;
  }));
}

}  // namespace testsupport
