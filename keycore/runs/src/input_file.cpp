/*
 * Opens files by program-relative name or by plain path, and reads them at an offset with zero
 * filling.
 */
#include "keycore/runs/input_file.h"

#include <cstring>

#include "keycore/module_path.h"
#include "keycore/result_codes.h"

namespace keyaccess::runs {

InputFile InputFile::open_in_program_folder(const char* name) {
  if (!name) return {};
  return open(resolve_module_path(name));
}

InputFile InputFile::open(const std::string& path) {
  InputFile file;
  file.file_ = files::InputFile::open(path);
  return file;
}

int InputFile::read_at(std::int64_t offset, std::uint8_t* out, std::size_t count) const {
  // Cleared first so that a short read needs no padding: 8 bytes at offset 16 of a 20-byte file
  // give four bytes and four zeros.
  std::memset(out, 0, count);
  if (!is_open() || offset < 0) return kFileReadFailed;
  // Bytes past the end of the file stay zero.
  const auto got = file_->read_some_at(std::uint64_t(offset), out, count);
  if (!got) {
    std::memset(out, 0, count);
    return kFileReadFailed;
  }
  return 0;
}

}  // namespace keyaccess::runs
