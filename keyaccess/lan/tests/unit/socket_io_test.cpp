// The waits that first ask without sleeping: what comes at once and what comes only after
// the short spin must both arrive, and a closed peer must read as closed.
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

// Writes after a delay far longer than any spin, so that the reader has gone to sleep.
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
  ASSERT_TRUE(receive_all_soon(pair.ours, now, 2));
  EXPECT_EQ(std::string(now, 2), "ab");

  std::thread late = write_later(pair.theirs, "wxyz", 4);
  char later[4] = {};
  EXPECT_TRUE(receive_all_soon(pair.ours, later, 4));
  late.join();
  EXPECT_EQ(std::string(later, 4), "wxyz");

  late = write_later(pair.theirs, "long", 4);
  EXPECT_TRUE(receive_all_within(pair.ours, later, 4, std::chrono::microseconds(500)));
  late.join();
  EXPECT_EQ(std::string(later, 4), "long");
  // Nothing to take is taken at once, and does not read as a closed peer.
  EXPECT_TRUE(receive_all_within(pair.ours, later, 0, std::chrono::microseconds(500)));
}

TEST(SocketIo, PollSoonAnswersAsPollDoes) {
  SocketPair pair;
  ASSERT_GE(pair.ours, 0);
  pollfd fd{pair.ours, POLLIN, 0};
  EXPECT_EQ(poll_soon(&fd, 1, 0), 0);  // nothing came, no wait asked
  EXPECT_EQ(poll_soon(&fd, 1, 5), 0);  // nothing came within the wait

  std::thread late = write_later(pair.theirs, "q", 1);
  EXPECT_EQ(poll_soon(&fd, 1, -1), 1);  // came after the spin: the wait takes it
  late.join();
  EXPECT_TRUE(fd.revents & POLLIN);
  fd.revents = 0;
  EXPECT_EQ(poll_soon(&fd, 1, -1), 1);  // still unread: at once
  EXPECT_TRUE(fd.revents & POLLIN);
}

TEST(SocketIo, AClosedPeerReadsAsReset) {
  SocketPair pair;
  ASSERT_GE(pair.ours, 0);
  ASSERT_TRUE(send_all(pair.theirs, "a", 1));
  pair.close_theirs();
  char buffer[2] = {};
  errno = 0;
  EXPECT_FALSE(receive_all_soon(pair.ours, buffer, 2));  // one byte, then the end
  EXPECT_EQ(errno, ECONNRESET);
  EXPECT_EQ(receive_soon(pair.ours, buffer, 2), 0);
}

}  // namespace
