/*
 * Counts how often a file is replaced by a rename, through an inotify watch on its folder.
 */
#include "testsupport/replacement_count.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace testsupport {

ReplacementCount::ReplacementCount(const std::string& folder, std::string file_name)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), file_name_(std::move(file_name)) {
  EXPECT_GE(fd_, 0) << std::strerror(errno);
  // IN_MOVED_TO reports names renamed into the folder, so writing the file in place is not
  // counted.
  EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO), 0) << folder;
}

ReplacementCount::~ReplacementCount() {
  if (fd_ >= 0) ::close(fd_);
}

int ReplacementCount::count() {
  // The events of every rename made so far are queued when the rename returns.
  alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
  for (;;) {
    const ssize_t got = fd_ >= 0 ? ::read(fd_, buffer, sizeof buffer) : -1;
    // The descriptor is non-blocking, so an empty queue ends the loop instead of hanging it.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && file_name_ == event->name) ++count_;
      // Records vary in length: len covers the name with its padding.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return count_;
}

}  // namespace testsupport
