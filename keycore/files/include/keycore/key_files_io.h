// The files of the deciphering exports. An input is an existing regular file opened for
// reading; an output is created anew, replacing an existing file. Both close themselves.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keyaccess::files {

// Which file a name led to, so that an output that would replace its own input is seen.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// An open descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

class InputFile {
 public:
  // An existing regular file (not a folder, device or pipe); nothing when it cannot be opened.
  static std::optional<InputFile> open(const std::string& path);

  std::uint64_t size() const { return size_; }
  const FileIdentity& identity() const { return identity_; }
  // Exactly n bytes from the current position; false on an error or an early end.
  bool read_exact(std::uint8_t* data, std::size_t n);
  // Up to n bytes; the number read (0 at the end), or nothing on an error.
  std::optional<std::size_t> read_some(std::uint8_t* data, std::size_t n);
  bool seek(std::uint64_t offset);
  // Up to n bytes at offset, leaving the current position alone; the number read (short at
  // the end of the file), or nothing on an error.
  std::optional<std::size_t> read_some_at(std::uint64_t offset, std::uint8_t* data, std::size_t n) const;

 private:
  InputFile(Descriptor fd, std::uint64_t size, FileIdentity identity)
      : fd_(std::move(fd)), size_(size), identity_(identity) {}
  Descriptor fd_;
  std::uint64_t size_ = 0;
  FileIdentity identity_;
};

class OutputFile {
 public:
  struct Options {
    // Make an existing read-only file writable first, so that it can be replaced. Without
    // it a read-only file is never replaced, even by a process that could write it.
    bool clear_attributes = true;
    // The input being read: an output that names the same file is refused untouched.
    const FileIdentity* input = nullptr;
  };

  // Creates path anew (an existing file is emptied). A symbolic link in its place is not
  // followed. Nothing when the file cannot be created or is the input.
  static std::optional<OutputFile> create(const std::string& path, const Options& options);

  bool write_all(const std::uint8_t* data, std::size_t n);

 private:
  explicit OutputFile(Descriptor fd) : fd_(std::move(fd)) {}
  Descriptor fd_;
};

// Makes an existing regular file writable by its owner, so that it can be created anew;
// nothing happens when there is no such file, and nothing is reported.
void clear_file_attributes(const std::string& path);

// Whether path names an existing regular file without its owner's write permission.
bool is_read_only(const std::string& path);

// The identity of what path names now (symbolic links not followed), if it exists.
std::optional<FileIdentity> identity_of(const std::string& path);

}  // namespace keyaccess::files
