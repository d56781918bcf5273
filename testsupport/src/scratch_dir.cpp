/*
 * Gives a test a temporary folder and temporary environment values, both undone by destructors.
 * ScopedEnv changes the environment through a replaceable pair of functions, setenv and unsetenv
 * by default.
 */
#include "testsupport/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

EnvironmentWriter g_environment_writer{[](const char* name, const char* value) { ::setenv(name, value, 1); },
                                       [](const char* name) { ::unsetenv(name); }};

}  // namespace

// Takes effect at once, also for living ScopedEnv objects, which will restore their values through
// the new writer.
void set_environment_writer(EnvironmentWriter writer) { g_environment_writer = writer; }

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qorv-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so path_ can only be taken afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error code remove_all does not throw its filesystem errors out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name) const { return path_ + "/" + name; }

void ScratchDir::write_file(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << content;
}

std::string ScratchDir::read_file(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    old_ = old;
    // Tells a variable that was set but empty from one that was unset.
    had_old_ = true;
  }
  g_environment_writer.set(name, value.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (had_old_)
    g_environment_writer.set(name_.c_str(), old_.c_str());
  else
    g_environment_writer.unset(name_.c_str());
}

}  // namespace testsupport
