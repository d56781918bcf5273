#include "key_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "platform/paths.h"

namespace belmar_2 {

namespace {

// What may take the name: nothing yet, or a file that its owner lets us write.
bool may_be_replaced(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

KeyFile::KeyFile(const std::string& name) {
  const std::string path = platform::to_native_separators(name);
  if (!may_be_replaced(path)) return;
  file_.emplace(path);
  if (!file_->is_open()) file_.reset();
}

bool KeyFile::write(std::span<const std::uint8_t> bytes) {
  return file_ && file_->write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool KeyFile::commit() { return file_ && file_->commit(); }

}  // namespace belmar_2
