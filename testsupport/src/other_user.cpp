#include "testsupport/other_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "testsupport/child_process.h"

namespace testsupport {
namespace {

bool become(uid_t uid) { return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0; }

}  // namespace

bool can_act_as_other_users() {
  // Root in a container may still be denied another uid: asked once, of a child.
  static const bool can = ::geteuid() == 0 && child_succeeded(start_child([] { return become(unused_uid()); }));
  return can;
}

uid_t unused_uid() {
  // Above every pid, so that the pid tells the uids of concurrent test processes apart.
  uid_t uid = 5000000 + static_cast<uid_t>(::getpid());
  while (::getpwuid(uid) != nullptr) uid += 5000000;
  return uid;
}

pid_t start_child_as(uid_t uid, const std::function<bool()>& body) {
  return start_child([&] { return become(uid) && body(); });
}

void give_to(const std::string& path, uid_t uid) {
  namespace fs = std::filesystem;
  const auto give = [uid](const fs::path& file) {
    if (::lchown(file.c_str(), uid, uid) != 0) throw std::runtime_error("cannot give " + file.string());
  };
  give(path);
  if (fs::is_directory(fs::symlink_status(path)))
    for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}

}  // namespace testsupport
