// Whole-message receives: what comes at once and what comes only later must both arrive,
// and a closed peer must read as closed.
#include "lan/socket_io.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using namespace qorv_ex::lan;

struct SocketPair {
  int ours = -1, theirs = -1;
  SocketPair() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) ours = fds[0], theirs = fds[1];
  }
  ~SocketPair() {
    if (ours >= 0) ::close(ours);
    if (theirs >= 0) ::close(theirs);
  }
  void close_theirs() {
    ::close(theirs);
    theirs = -1;
  }
};

// Writes after a delay, so that the reader is already waiting.
std::thread write_later(int fd, const char* text, std::size_t size) {
  return std::thread([=] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_TRUE(send_all(fd, text, size));
  });
}

TEST(SocketIo, TakesWhatComesAtOnceAndWhatComesLate) {
  SocketPair pair;
  ASSERT_GE(pair.ours, 0);
  ASSERT_TRUE(send_all(pair.theirs, "ab", 2));
  char now[2] = {};
  ASSERT_TRUE(receive_all(pair.ours, now, 2));
  EXPECT_EQ(std::string(now, 2), "ab");

  std::thread late = write_later(pair.theirs, "wxyz", 4);
  char later[4] = {};
  EXPECT_TRUE(receive_all(pair.ours, later, 4));
  late.join();
  EXPECT_EQ(std::string(later, 4), "wxyz");
  // Nothing to take is taken at once, and does not read as a closed peer.
  EXPECT_TRUE(receive_all(pair.ours, later, 0));
}

TEST(SocketIo, AClosedPeerReadsAsReset) {
  SocketPair pair;
  ASSERT_GE(pair.ours, 0);
  ASSERT_TRUE(send_all(pair.theirs, "a", 1));
  pair.close_theirs();
  char buffer[2] = {};
  errno = 0;
  EXPECT_FALSE(receive_all(pair.ours, buffer, 2));  // one byte, then the end
  EXPECT_EQ(errno, ECONNRESET);
}

}  // namespace
