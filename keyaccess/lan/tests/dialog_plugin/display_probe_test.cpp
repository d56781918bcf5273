// The display probe against display servers that answer, keep silent or send garbage.
#include <gtest/gtest.h>

#include "fake_display.h"
#include "lan/dialog_plugin/display_probe.h"
#include "testsupport/poll.h"
#include "testsupport/scratch_dir.h"

namespace {

using lantest::FakeDisplay;

// A server that does not answer in time counts as none (it is stopped, or the socket is held
// by something that is no display server): the probe gives up on it instead of waiting.
TEST(DisplayProbe, SaysWhetherTheServerAnswersAndGivesUpOnOneThatDoesNot) {
  struct Case {
    FakeDisplay::Kind kind;
    FakeDisplay::Behaviour behaviour;
    const char* what;
    bool answers;
  };
  const Case cases[] = {
      {FakeDisplay::Kind::X11, FakeDisplay::Behaviour::Answers, "answers", true},
      {FakeDisplay::Kind::X11, FakeDisplay::Behaviour::Silent, "silent", false},
      {FakeDisplay::Kind::X11, FakeDisplay::Behaviour::Garbage, "garbage", false},
      {FakeDisplay::Kind::Wayland, FakeDisplay::Behaviour::Answers, "answers", true},
      {FakeDisplay::Kind::Wayland, FakeDisplay::Behaviour::Silent, "silent", false},
      {FakeDisplay::Kind::Wayland, FakeDisplay::Behaviour::Garbage, "garbage", false},
  };
  for (const Case& c : cases) {
    FakeDisplay display(c.kind, c.behaviour);
    SCOPED_TRACE(std::string(display.variable()) + "=" + display.name() + ", " + c.what);
    testsupport::ScopedEnv named(display.variable(), display.name());
    const auto server = c.kind == FakeDisplay::Kind::X11 ? connect_dialog::DisplayServer::X11
                                                         : connect_dialog::DisplayServer::Wayland;
    EXPECT_EQ(connect_dialog::display_server_answers(DISPLAY_PROBE_PROGRAM, server), c.answers);
    EXPECT_TRUE(testsupport::poll_until([&] { return display.connections() == 1; }));  // it asked this server
  }
}

TEST(DisplayProbe, WithoutItsProgramNoServerAnswers) {
  FakeDisplay display(FakeDisplay::Kind::X11, FakeDisplay::Behaviour::Answers);
  testsupport::ScopedEnv named(display.variable(), display.name());
  const testsupport::ScratchDir empty;
  EXPECT_FALSE(
      connect_dialog::display_server_answers(empty.file("qorv_display_probe"), connect_dialog::DisplayServer::X11));
}

}  // namespace
