// A key file written anew (the name's "\" are folder separators): written aside and put in
// place only when it is complete, so a call that fails part-way leaves an older file of the
// same name as it was, and never leaves a part of the new one behind.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_io.h"

namespace belmar_2 {

class KeyFile {
 public:
  explicit KeyFile(const std::string& name);  // check is_open()

  // False when the file cannot be created: a missing or read-only folder, or a name that
  // holds a folder or a file that may not be written.
  bool is_open() const { return file_.has_value(); }
  bool write(std::span<const std::uint8_t> bytes);
  // Puts the file in place; false when it could not be written whole.
  bool commit();

 private:
  std::optional<platform::files::FileReplacement> file_;
};

}  // namespace belmar_2
