/*
 * Tests show_message along two routes: the default handler, which writes to standard error and
 * takes its answers and log file from environment variables, and handlers that a test installs.
 * Scoped objects set the variables and redirect standard error, so each test can compare the
 * returned answers and the written bytes. The handler is shared by the whole program, so the
 * fixture puts the default back after each test.
 */
#include "platform/message.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/scratch_dir.h"

namespace {

using platform::Answer;
using platform::Message;
using platform::MessageKind;

// GBK bytes of 警告 and 提示.
const std::string kWarning = "\xBE\xAF\xB8\xE6";
const std::string kHint = "\xCC\xE1\xCA\xBE";

Message message(std::string caption, std::string text, Answer default_answer = Answer::Ok) {
  return Message{std::move(caption), std::move(text), MessageKind::Question, default_answer};
}

// Sends standard error to a file for the life of the object.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& path) : saved_(dup(STDERR_FILENO)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 keeps the file open by itself, so fd can be closed; saved_ holds the old target
    // for the destructor.
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrCapture() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

class MessageTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::set_message_handler(nullptr); }
  testsupport::ScratchDir scratch;
};

TEST_F(MessageTest, DefaultHandlerWritesToStandardErrorInTheLocalesEncoding) {
  testsupport::ScopedEnv locale("LC_ALL", "C.UTF-8");
  {
    // The block ends the capture before the file is read. The newline inside the text is written
    // as it is, unlike in the log.
    StderrCapture capture(scratch.file("stderr"));
    EXPECT_EQ(platform::show_message(message(kWarning, kHint, Answer::No)), Answer::No);
    EXPECT_EQ(platform::show_message(message("Caption", "two\nlines")), Answer::Ok);
  }
  EXPECT_EQ(scratch.read_file("stderr"), "警告: 提示\nCaption: two\nlines\n");
}

TEST_F(MessageTest, ScriptedAnswersAreTakenInOrderThenTheDefault) {
  StderrCapture quiet(scratch.file("stderr"));
  // Case and surrounding spaces do not matter. Six entries meet eight messages: the empty and the
  // unknown entry each use up a turn.
  testsupport::ScopedEnv answers("QORV_MESSAGE_ANSWERS", "ok,CANCEL, yes ,No,,maybe");
  const Answer expected[] = {Answer::Ok,  Answer::Cancel, Answer::Yes, Answer::No,
                             Answer::Yes,                // empty entry: the default
                             Answer::Yes,                // unknown entry: the default
                             Answer::Yes, Answer::Yes};  // used up
  for (const Answer answer : expected)
    EXPECT_EQ(platform::show_message(message("c", "t", Answer::Yes)), answer);
  // Another list starts from its beginning.
  testsupport::ScopedEnv other("QORV_MESSAGE_ANSWERS", "no");
  EXPECT_EQ(platform::show_message(message("c", "t", Answer::Ok)), Answer::No);
  EXPECT_EQ(platform::show_message(message("c", "t", Answer::Ok)), Answer::Ok);
}

TEST_F(MessageTest, ScriptedAnswersAreConsumedOncePerMessageAcrossThreads) {
  StderrCapture quiet(scratch.file("stderr"));
  std::string list;
  for (int i = 0; i < 50; ++i) list += i ? ",yes" : "yes";
  testsupport::ScopedEnv answers("QORV_MESSAGE_ANSWERS", list);
  // Each thread counts in its own element, so the counts need no lock. Five threads show 20
  // messages each, 100 for 50 entries: whichever thread gets them, 50 answers are Yes and the rest
  // the default No.
  std::vector<int> yes_count(5, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 5; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i)
        yes_count[t] += platform::show_message(message("c", "t", Answer::No)) == Answer::Yes;
    });
  for (auto& thread : threads) thread.join();
  int total = 0;
  for (const int count : yes_count) total += count;
  EXPECT_EQ(total, 50);
}

TEST_F(MessageTest, DefaultHandlerLogsOneUtf8LinePerMessage) {
  StderrCapture quiet(scratch.file("stderr"));
  testsupport::ScopedEnv log("QORV_MESSAGE_LOG", scratch.file("messages.log"));
  platform::show_message(message(kWarning, kHint));
  platform::show_message(message("C:\\path", "a\tb\r\nc"));
  platform::show_message(message("", ""));
  // A tab parts caption from text and a newline ends the entry, so those characters are escaped
  // within them, as are carriage returns and backslashes.
  EXPECT_EQ(scratch.read_file("messages.log"), "警告\t提示\nC:\\\\path\ta\\tb\\r\\nc\n\t\n");
  struct stat st {};
  ASSERT_EQ(stat(scratch.file("messages.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MessageTest, AnInstalledHandlerReplacesTheDefault) {
  testsupport::ScopedEnv log("QORV_MESSAGE_LOG", scratch.file("messages.log"));
  testsupport::ScopedEnv answers("QORV_MESSAGE_ANSWERS", "yes,yes");
  std::vector<Message> seen;
  platform::set_message_handler([&](const Message& m) {
    seen.push_back(m);
    return Answer::Cancel;
  });
  const Message shown{kWarning, kHint, MessageKind::Warning, Answer::Ok};
  EXPECT_EQ(platform::show_message(shown), Answer::Cancel);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, kWarning);
  EXPECT_EQ(seen[0].text, kHint);
  EXPECT_EQ(seen[0].kind, MessageKind::Warning);
  EXPECT_EQ(seen[0].default_answer, Answer::Ok);
  EXPECT_EQ(scratch.read_file("messages.log"), "");  // the environment is the default's

  // An exception from the handler does not reach the caller; the message's default answer is
  // returned.
  platform::set_message_handler([](const Message&) -> Answer { throw std::runtime_error("x"); });
  EXPECT_EQ(platform::show_message(message("c", "t", Answer::No)), Answer::No);

  platform::set_message_handler(nullptr);
  StderrCapture quiet(scratch.file("stderr"));
  // Yes, not the default No: the installed handlers took no entry from the list, so its first is
  // still there.
  EXPECT_EQ(platform::show_message(message("c", "t", Answer::No)), Answer::Yes);
  EXPECT_EQ(scratch.read_file("messages.log"), "c\tt\n");
}

}  // namespace
