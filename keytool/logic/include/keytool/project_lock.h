// One writer of a project's two files at a time, across processes: a compile, a set that the
// code generator adds and a new project each hold the project while they write, so that two
// keytools never leave a project file that disagrees with its compiled file. The lock is an
// flock on a hidden file beside the project, which the system lets go when its holder dies.
#pragma once
#include <stdexcept>
#include <string>

namespace keytool {

// Another process holds the project, or its lock file cannot be taken.
class ProjectBusy : public std::runtime_error {
 public:
  explicit ProjectBusy(const std::string& file_in_the_way);
  // The project, when another process holds it; else the lock file beside it.
  const std::string& FileInTheWay() const { return file_in_the_way_; }

 private:
  std::string file_in_the_way_;
};

class ProjectLock {
 public:
  enum class WhenBusy { Throw, Skip };
  // Holds the project at project_path until destroyed. While another process holds it, or
  // when its lock file cannot be taken (a folder, link, pipe or file of another user's that
  // cannot be opened at its name, or a folder where no lock file can be made), it throws
  // ProjectBusy at once, or with Skip holds nothing and Busy() says so. Holders within one
  // process nest (a compile writes its files under its own lock). Projects whose names
  // differ only in case share one lock, as they share the compiled file. The lock file that
  // it makes can be opened by whoever may write the project's folder, so that their
  // holders wait for each other. When the folder is missing, nothing is held and nothing
  // is busy: the writes there fail and say so themselves.
  explicit ProjectLock(const std::string& project_path, WhenBusy when_busy = WhenBusy::Throw);
  ~ProjectLock();
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  bool Busy() const { return busy_; }

 private:
  std::string key_;  // of the lock held in this process; empty when none
  bool busy_ = false;
};

// "工程文件：“" + path + "”正在别处编译，请等其完成后再进行操作！", path being the file in the way.
std::string ProjectBusyText(const std::string& path);

}  // namespace keytool
