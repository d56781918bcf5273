// The server's own files, which no request of a peer reads, writes or removes, whatever
// folder it names them in: the program and the libraries it has loaded, every file named
// like a shared library (libraries load others by name from their folder, so a new one
// would run in the server), the settings file and the log.
#pragma once
#include <sys/types.h>

#include <set>
#include <string>
#include <utility>

namespace qorv_ex::lan {

class ServerOwnFiles {
 public:
  // The files as they are now. settings_file: the server's Setting.ini; the log is
  // ServerLog.txt of the current folder.
  explicit ServerOwnFiles(const std::string& settings_file);

  // path: a full name whose folder exists (the file need not). Links and hard links to an
  // own file count as that file.
  bool contains(const std::string& path) const;

 private:
  std::set<std::pair<dev_t, ino_t>> existing_;
  std::set<std::string> missing_;  // resolved names of own files that do not exist yet
};

}  // namespace qorv_ex::lan
