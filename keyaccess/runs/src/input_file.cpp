/*
 * Owns one POSIX file descriptor for reading and closes it when the object goes. Opening keeps the
 * descriptor only for a regular file; an fd_ of -1 with a size_ of 0 is the closed state, in which
 * close leaves the object and a move leaves its source. Reads go through pread at explicit
 * offsets, so they neither use nor move a file position.
 */
#include "keyaccess/runs/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "keyaccess/module_path.h"
#include "keyaccess/runs/run_codes.h"

namespace keyaccess::runs {

InputFile InputFile::open_in_program_folder(const char* name) {
  if (!name) return {};
  return open(resolve_module_path(name));
}

InputFile InputFile::open(const std::string& path) {
  InputFile file;
  // Non-blocking, so that naming a FIFO cannot hang the caller before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return file;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return file;
  }
  file.fd_ = fd;
  file.size_ = info.st_size;
  return file;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

InputFile::~InputFile() { close(); }

void InputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool InputFile::holds(std::int64_t offset, std::int64_t count) const {
  // Because count <= size_ is tested first, size_ - count cannot go negative, and the sum offset +
  // count, which could overflow, is never formed. With a size of 10 and an offset of 8, a count of
  // 2 passes and 3 does not, as 8 > 7.
  return is_open() && offset >= 0 && count >= 0 && count <= size_ && offset <= size_ - count;
}

int InputFile::read_at(std::int64_t offset, std::uint8_t* out, std::size_t count) const {
  // Cleared before the checks, so that out is all zeros even when a closed file or a negative
  // offset is refused.
  std::memset(out, 0, count);
  if (!is_open() || offset < 0) return kFileReadFailed;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::memset(out + done, 0, count - done);
      return kFileReadFailed;
    }
    if (n == 0) break;  // the end of the file: the rest stays zero
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace keyaccess::runs
