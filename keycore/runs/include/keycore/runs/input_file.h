// A file that runs and decipherers read from: opened for reading, read at an offset with
// zeros where the file ends early, closed when the object goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "keycore/key_files_io.h"

namespace keyaccess::runs {

class InputFile {
 public:
  // A name as the library's callers give it: absolute, or relative to the program's folder
  // (keyaccess::resolve_module_path). A null name opens nothing.
  static InputFile open_in_program_folder(const char* name);
  // A path used as it stands.
  static InputFile open(const std::string& path);

  InputFile() = default;
  // A moved-from file is closed.
  InputFile(InputFile&& other) noexcept : file_(std::move(other.file_)) { other.close(); }
  InputFile& operator=(InputFile&& other) noexcept {
    if (this != &other) {
      file_ = std::move(other.file_);
      other.close();
    }
    return *this;
  }

  // Only regular files open; folders, devices and missing files do not.
  bool is_open() const { return file_.has_value(); }
  void close() { file_.reset(); }
  std::int64_t size() const { return file_ ? std::int64_t(file_->size()) : 0; }
  // Reads count bytes at offset into out; bytes that the file does not supply are zeros.
  // 0, or kFileReadFailed for a negative offset, a closed file or a failed read (out is
  // then all zero).
  int read_at(std::int64_t offset, std::uint8_t* out, std::size_t count) const;

 private:
  std::optional<files::InputFile> file_;
};

}  // namespace keyaccess::runs
