// A fresh folder for one test, removed with everything in it afterwards.
#pragma once
#include <string>

namespace testsupport {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;
  void write_file(const std::string& name, const std::string& content) const;
  std::string read_file(const std::string& name) const;

 private:
  std::string path_;
};

// How ScopedEnv writes the environment. setenv may move the variables while another thread
// reads them, so a test program whose other threads read the environment under a lock of
// their own sets writers that take that lock.
struct EnvironmentWriter {
  void (*set)(const char* name, const char* value);
  void (*unset)(const char* name);
};
void set_environment_writer(EnvironmentWriter writer);

// Sets an environment variable for the life of the object, restoring the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_old_ = false;
};

}  // namespace testsupport
