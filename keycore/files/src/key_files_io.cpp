/*
 * Opens the input and output files of the exports on owned descriptors, and reads and writes them
 * in full despite short transfers. Both open paths work alike: open without blocking, examine the
 * descriptor itself, accept only a regular file, then restore blocking mode. Creating an output
 * adds comparisons by device and inode, so that the input is not emptied under its reader.
 * Failures come back as an empty optional or false, and a descriptor opened on the way closes
 * itself.
 */
#include "keycore/key_files_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_io.h"

namespace keyaccess::files {

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// Without the self-check, the object would close its descriptor and then keep the closed number.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

// Ownership passes to the caller; the -1 left behind keeps the destructor from closing the
// descriptor.
int Descriptor::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

std::optional<InputFile> InputFile::open(const std::string& path) {
  // Non-blocking, so that naming a pipe cannot hang the caller before it is refused.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return InputFile(std::move(fd), std::uint64_t(st.st_size), FileIdentity{st.st_dev, st.st_ino});
}

// A single read may return less than asked, so it repeats until n bytes or the end; a signal's
// interruption is retried.
std::optional<std::size_t> InputFile::read_some(std::uint8_t* data, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd_.get(), data + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::nullopt;
    if (r == 0) break;
    got += std::size_t(r);
  }
  return got;
}

std::optional<std::size_t> InputFile::read_some_at(std::uint64_t offset, std::uint8_t* data,
                                                  std::size_t n) const {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_.get(), data + got, n - got, off_t(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::nullopt;
    if (r == 0) break;
    got += std::size_t(r);
  }
  return got;
}

// On an early end the bytes already read stay in data and the position has moved.
bool InputFile::read_exact(std::uint8_t* data, std::size_t n) {
  const auto got = read_some(data, n);
  return got && *got == n;
}

bool InputFile::seek(std::uint64_t offset) {
  return ::lseek(fd_.get(), off_t(offset), SEEK_SET) == off_t(offset);
}

std::optional<OutputFile> OutputFile::create(const std::string& path, const Options& options) {
  // A missing file has no identity and compares unequal, so it passes. This comes before the
  // permissions are touched, leaving a refused input as it was.
  if (options.input && identity_of(path) == *options.input) return std::nullopt;
  if (options.clear_attributes) clear_file_attributes(path);
  else if (is_read_only(path)) return std::nullopt;
  // Opened without truncating first: the file is emptied only once it is known not to be
  // the input (a link may have appeared in its place since the check above).
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (options.input && FileIdentity{st.st_dev, st.st_ino} == *options.input)
    return std::nullopt;
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  // Last, since any refusal above must leave the contents intact.
  if (::ftruncate(fd.get(), 0) != 0) return std::nullopt;
  return OutputFile(std::move(fd));
}

bool OutputFile::write_all(const std::uint8_t* data, std::size_t n) {
  return platform::files::write_all(fd_.get(), {reinterpret_cast<const char*>(data), n});
}

void clear_file_attributes(const std::string& path) { platform::files::make_owner_writable(path); }

bool is_read_only(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// A hard link shares its target's device and inode and matches it; a symbolic link yields its own.
std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

}  // namespace keyaccess::files
