// A key file created anew for writing (the name's "\" are folder separators).
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace belmar_2 {

class KeyFile {
 public:
  explicit KeyFile(const std::string& name);  // check is_open()
  ~KeyFile();
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  bool write(std::span<const std::uint8_t> bytes);
  // Closes and deletes the file.
  void discard();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace belmar_2
