// Looks from outside at whether a named lock is held: a second open of its lock file tries
// flock without waiting, which fails while any holder has it.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/named_lock.h"

inline bool named_lock_is_free(const std::string& name) {
  const std::string file = platform::runtime_dir() + "/qorv-" + name + ".lock";
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // never created: nobody holds it
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // also drops the probe's own lock
  return free;
}
