// The number of file descriptors this process has open, to check that a call closes what
// it opened on every path.
#pragma once
#include <dirent.h>

inline int open_descriptor_count() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}
