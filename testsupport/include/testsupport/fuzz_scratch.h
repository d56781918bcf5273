// A scratch folder for the files of a fuzz target: made on first use in /dev/shm (memory, so
// that flushing files to disk costs nothing) or else /tmp, removed with everything in it
// when the process ends normally. Header-only, so that a fuzz target can
// use it without linking the test frameworks.
#pragma once
#include <limits.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// The folder, with a trailing '/'; `name` shows in its name.
inline std::string fuzz_scratch_folder(const char* name) {
  // Plain characters, so that nothing is destroyed before the folder is removed at exit.
  static char folder[PATH_MAX];
  if (!folder[0]) {
    std::snprintf(folder, sizeof folder, "/dev/shm/%s.XXXXXX", name);
    if (!::mkdtemp(folder)) {
      std::snprintf(folder, sizeof folder, "/tmp/%s.XXXXXX", name);
      if (!::mkdtemp(folder)) std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
  }
  return std::string(folder) + "/";
}

}  // namespace testsupport
