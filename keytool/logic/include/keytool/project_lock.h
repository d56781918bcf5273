// One writer of a project's two files at a time, across processes: a compile, a set that the
// code generator adds and a new project each hold the project while they write, so that two
// keytools never leave a project file that disagrees with its compiled file. The lock is an
// flock on a hidden file beside the project, which the system lets go when its holder dies.
#pragma once
#include <stdexcept>
#include <string>

namespace keytool {

// Another process holds the project.
class ProjectBusy : public std::runtime_error {
 public:
  explicit ProjectBusy(const std::string& project_path);
  const std::string& ProjectPath() const { return project_path_; }

 private:
  std::string project_path_;
};

class ProjectLock {
 public:
  enum class WhenBusy { Throw, Skip };
  // Holds the project at project_path until destroyed. While another process holds it, it
  // throws ProjectBusy at once, or with Skip holds nothing and Busy() says so. Holders within
  // one process nest (a compile writes its files under its own lock). Projects whose names
  // differ only in case share one lock, as they share the compiled file. When no lock file
  // can be made beside the project (a folder that cannot be written), nothing is held and
  // nothing is busy: the writes there fail and say so themselves.
  explicit ProjectLock(const std::string& project_path, WhenBusy when_busy = WhenBusy::Throw);
  ~ProjectLock();
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  bool Busy() const { return busy_; }

 private:
  std::string key_;  // of the lock held in this process; empty when none
  bool busy_ = false;
};

// "工程文件：“" + path + "”正在别处编译，请等其完成后再进行操作！"
std::string ProjectBusyText(const std::string& project_path);

}  // namespace keytool
