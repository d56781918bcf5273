// Another process that holds a project, as a second keytool compiling it would.
#pragma once
#include <sys/types.h>

#include <string>

namespace keytool::testing {

class ProjectHeldElsewhere {
 public:
  // Returns once a forked child holds the project at project_path.
  explicit ProjectHeldElsewhere(const std::string& project_path);
  // The child dies holding it, leaving its lock file behind.
  ~ProjectHeldElsewhere();
  ProjectHeldElsewhere(const ProjectHeldElsewhere&) = delete;
  ProjectHeldElsewhere& operator=(const ProjectHeldElsewhere&) = delete;

  bool Holds() const { return holds_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;  // closed to let the child end
  bool holds_ = false;
};

}  // namespace keytool::testing
