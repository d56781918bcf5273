// Records of ServerLog.txt, reports shown when message boxes are on, the stored error.
#include "lan/net_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <mutex>
#include <regex>
#include <vector>

#include "lan/lan_texts.h"
#include "platform/codepage.h"
#include "platform/message.h"
#include "testsupport/poll.h"
#include "testsupport/scratch_dir.h"

namespace {

using namespace qorv_ex::lan;

// Runs each test in a folder of its own: the log goes to the current folder.
class NetLog : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_TRUE(::getcwd(here, sizeof here));
    old_cwd_ = here;
    ASSERT_EQ(::chdir(folder_.path().c_str()), 0);
    set_info_mode(2);
  }
  // Runs before the members are destroyed, so the process has left the scratch folder by the time
  // folder_ goes. The info mode outlives a test and is put back to 2, in which reports show no
  // box.
  void TearDown() override {
    set_info_mode(2);
    [[maybe_unused]] int rc = ::chdir(old_cwd_.c_str());
  }
  std::string log() const { return folder_.read_file(kLogFileName); }

  testsupport::ScratchDir folder_;
  std::string old_cwd_;
};

TEST_F(NetLog, ARecordIsTheTimeAndTextThenAZeroAndCrLf) {
  store_socket_error(EADDRINUSE);
  report_socket_error("listen");
  const std::string text = log();
  std::smatch m;
  // Groups 1 to 3 are the date, 4 to 6 the time and 7 the rest. The rest is matched with [\s\S]
  // because a dot would not match the closing CR LF.
  const std::regex record("([0-9]+)--([0-9]+)--([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([\\s\\S]*)");
  ASSERT_TRUE(std::regex_match(text, m, record))
      << text;
  // A lone 0 passes, but 07 fails: these numbers are written without padding.
  for (int i = 2; i <= 6; ++i) EXPECT_TRUE(m[i].str() == "0" || m[i].str()[0] != '0') << "leading zero in " << m[i];
  // The zero is added as a single character; inside a plain literal it would end the string and
  // drop the CR LF.
  EXPECT_EQ(m[7].str(), std::string("listen") + texts::kJoinSocket.gbk() + "Address already in use" + '\0' + "\r\n");
}

TEST_F(NetLog, NetErrorsTakeTheCurrentErrorAndTheirOwnJoiningText) {
  // Set right before the call, because report_net_error takes errno itself, while
  // report_socket_error uses the error kept by store_socket_error.
  errno = ECONNRESET;
  report_net_error(texts::kReceiveFailed.c_str());
  const std::string text = log();
  const std::string expected =
      texts::kReceiveFailed.gbk() + texts::kJoinNet.gbk() + "Connection reset by peer" + '\0' + "\r\n";
  // Without this check a short log would make the unsigned subtraction below wrap round, and
  // substr would throw.
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST_F(NetLog, RecordsAreAppendedWholeAndCutToTheirBuffer) {
  write_server_log("first");
  // 150 two-byte characters: the line is cut before the 300-byte buffer's end, between
  // characters.
  std::string long_text;
  for (int i = 0; i < 150; ++i) long_text += "\xD6\xD0";
  write_server_log(long_text);
  const std::string text = log();
  const auto first_end = text.find(std::string("first") + '\0' + "\r\n");
  ASSERT_NE(first_end, std::string::npos);
  // Skips 8 bytes: the five letters of "first", the zero, CR and LF.
  const std::string second = text.substr(first_end + 8);
  const auto zero = second.find('\0');
  ASSERT_NE(zero, std::string::npos);
  // At most 299 bytes of text leave room for the zero in a buffer of 300.
  EXPECT_LE(zero, 299u);
  EXPECT_EQ(second.substr(zero), std::string("\0\r\n", 3));
  const std::string line = second.substr(0, zero);
  // The date and the time each end in one space, so the text starts after the second space.
  const std::string chinese = line.substr(line.find(' ', line.find(' ') + 1) + 1);
  // Each character takes two bytes, so an odd size would mean that one was cut in half.
  EXPECT_EQ(chinese.size() % 2, 0u);
  EXPECT_EQ(platform::gbk_to_utf8(chinese).find("\xEF\xBF\xBD"), std::string::npos);  // no broken character
}

TEST_F(NetLog, ReportsAreShownOnlyWhenMessageBoxesAreOn) {
  testsupport::ScopedEnv messages("QORV_MESSAGE_LOG", folder_.file("messages.txt"));
  store_socket_error(ECONNREFUSED);
  report_socket_error("connect");
  EXPECT_EQ(set_info_mode(0), 0);
  report_socket_error("connect");
  EXPECT_EQ(set_info_mode(1), 1);
  EXPECT_EQ(get_info_mode(), 1);
  report_socket_error("connect");
  // The box comes from a thread of its own; wait for it, within bounds.
  std::string shown;
  testsupport::poll_until([&] { return !(shown = folder_.read_file("messages.txt")).empty(); });
  // Comparing the whole file also shows that the two earlier reports, made in modes 2 and 0, left
  // nothing in it.
  EXPECT_EQ(shown, "connect\t" + platform::gbk_to_utf8(std::string("connect") + texts::kJoinSocket.gbk()) +
                       "Connection refused\n");
}

TEST_F(NetLog, ReportsAreShownAsPlainBoxesUnderTheirShortText) {
  struct Shown {
    std::mutex mutex;
    std::vector<platform::Message> messages;
  };
  auto shown = std::make_shared<Shown>();  // the box's thread may outlive a failed wait
  platform::set_message_handler([shown](const platform::Message& m) {
    std::lock_guard lock(shown->mutex);
    shown->messages.push_back(m);
    return platform::Answer::Cancel;
  });
  set_info_mode(1);
  store_socket_error(ECONNREFUSED);
  report_socket_error("connect");
  std::vector<platform::Message> seen;
  // The handler runs on the box's thread, so the messages are copied out under its lock and
  // checked later without it.
  testsupport::poll_until([&] {
    std::lock_guard lock(shown->mutex);
    seen = shown->messages;
    return !seen.empty();
  });
  platform::set_message_handler(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "connect");
  EXPECT_EQ(seen[0].kind, platform::MessageKind::Plain);
  EXPECT_EQ(seen[0].default_answer, platform::Answer::Ok);
}

TEST_F(NetLog, TheLastErrorAndItsText) {
  store_socket_error(ETIMEDOUT);
  char text[250];
  EXPECT_EQ(connect_last_error(text), ETIMEDOUT);
  EXPECT_STREQ(text, "Connection timed out");
  // A number the system has no message for is still returned, with an empty text. The text buffer
  // may also be null when only the number is wanted.
  store_socket_error(99999);
  EXPECT_EQ(connect_last_error(text), 99999);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(connect_last_error(nullptr), 99999);
}

}  // namespace
