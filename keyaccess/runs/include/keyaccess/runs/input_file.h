// A file that runs and decipherers read from: opened for reading, read at an offset with
// zeros where the file ends early, closed when the object goes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace keyaccess::runs {

class InputFile {
 public:
  // A name as the library's callers give it: absolute, or relative to the program's folder
  // (keyaccess::resolve_module_path). A null name opens nothing.
  static InputFile open_in_program_folder(const char* name);
  // A path used as it stands.
  static InputFile open(const std::string& path);

  InputFile() = default;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Only regular files open; folders, devices and missing files do not.
  bool is_open() const { return fd_ >= 0; }
  void close();
  std::int64_t size() const { return size_; }
  // True when the bytes offset .. offset + count - 1 all lie in the file.
  bool holds(std::int64_t offset, std::int64_t count) const;
  // Reads count bytes at offset into out; bytes that the file does not supply are zeros.
  // 0, or kFileReadFailed for a negative offset, a closed file or a failed read (out is
  // then zero past what was read).
  int read_at(std::int64_t offset, std::uint8_t* out, std::size_t count) const;

 private:
  int fd_ = -1;
  std::int64_t size_ = 0;
};

}  // namespace keyaccess::runs
