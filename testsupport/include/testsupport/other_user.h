// Another user, for tests of what one user's files do to another user's programs. Only a
// process that runs as root can act as another user; tests that need one skip otherwise.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

// Whether this process can run children as other users and give files to them.
bool can_act_as_other_users();
// A uid that no account has, of this test process alone: processes that run at the same
// time get different ones.
uid_t unused_uid();
// start_child, the child running as `uid` (and group `uid`, without other groups) before
// `body`; it fails when it cannot.
pid_t start_child_as(uid_t uid, const std::function<bool()>& body);
// Gives the file or folder at `path`, and all that a folder holds, to `uid`; throws when it
// cannot.
void give_to(const std::string& path, uid_t uid);

}  // namespace testsupport
