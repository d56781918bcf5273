// Counts how often a file is replaced by a rename into its folder (the atomic way of
// rewriting it) while the object lives: a test's write counter that needs nothing from
// the code under test. The folder must exist when counting starts.
#pragma once
#include <string>

namespace testsupport {

class ReplacementCount {
 public:
  ReplacementCount(const std::string& folder, std::string file_name);
  ~ReplacementCount();
  ReplacementCount(const ReplacementCount&) = delete;
  ReplacementCount& operator=(const ReplacementCount&) = delete;

  // Replacements of the file since counting started.
  int count();

 private:
  int fd_;
  std::string file_name_;
  int count_ = 0;
};

}  // namespace testsupport
