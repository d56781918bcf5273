// ConnectDlg in a host process without a display: the dialog asks on the terminal (the
// host's standard input), its messages go through the message seam into a log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fake_display.h"
#include "lan_hosts.h"
#include "platform/profile.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using namespace lantest;

class ConnectDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    keys_.add_user_key("served", 0xD1A106);
    server_.emplace();
    ASSERT_EQ(server_->start_result(), 0);
    keys_env_.emplace("KEYSIM_DIR", no_keys_.path());  // the dialog's host has no key of its own
  }
  std::string port() const { return std::to_string(server_->port()); }
  std::string setting(HostProgram& host, const char* section, const char* key) {
    return platform::profile::get_string(section, key, "<missing>", host.folder().file("Setting.ini"));
  }
  std::string messages() const { return messages_.read_file("messages.txt"); }
  // ConnectDlg in a new host, answered on the terminal with the server's port; the dialog
  // asks there in good time and the host connects.
  void expect_asked_on_the_terminal() {
    HostProgram host;
    ASSERT_TRUE(host.program().write_line("dialog"));
    for (const std::string& answer : {std::string(""), port(), std::string(""), std::string("")})
      ASSERT_TRUE(host.program().write_line(answer));
    ASSERT_EQ(host.program().read_line(std::chrono::seconds(30)), "0");  // only a hang takes this long
    EXPECT_NE(host.error_output().find("请输入通讯端口： [3001]"), std::string::npos) << host.error_output();
    EXPECT_EQ(host.ask("idversion"), "0 13738246 16");
  }

  testsupport::SimKeys keys_;
  std::optional<LanServer> server_;
  testsupport::ScratchDir no_keys_;
  std::optional<testsupport::ScopedEnv> keys_env_;
  testsupport::ScratchDir messages_;
  testsupport::ScopedEnv messages_env_{"QORV_MESSAGE_LOG", messages_.file("messages.txt")};
  testsupport::ScopedEnv no_display_{"DISPLAY", ""};
  testsupport::ScopedEnv no_wayland_{"WAYLAND_DISPLAY", ""};
};

TEST_F(ConnectDialog, WithoutSettingsItShowsTheDefaultsAndOkSavesAndConnects) {
  HostProgram host;
  ASSERT_TRUE(host.program().write_line("dialog"));
  for (const std::string& answer : {std::string(""), port(), std::string("y"), std::string("")})
    ASSERT_TRUE(host.program().write_line(answer));
  EXPECT_EQ(host.program().read_line(), "0");
  const std::string shown = host.error_output();
  EXPECT_NE(shown.find("配置"), std::string::npos) << shown;
  EXPECT_NE(shown.find("请输入要连接的服务器： [127.0.0.1]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("请输入通讯端口： [3001]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("下次启动时不再显示该对话框"), std::string::npos) << shown;
  EXPECT_EQ(setting(host, "ConnectServer", "ServerName"), "127.0.0.1");
  EXPECT_EQ(setting(host, "ConnectServer", "PORT"), port());
  EXPECT_EQ(setting(host, "ShowDlg", "IsShow"), "0");
  EXPECT_EQ(host.ask("idversion"), "0 13738246 16");  // the served key, through the server
  EXPECT_EQ(messages(), "");
}

TEST_F(ConnectDialog, UncheckedItShowsAgainNextTime) {
  HostProgram host;
  ASSERT_TRUE(host.program().write_line("dialog"));
  for (const std::string& answer : {std::string("127.0.0.1"), port(), std::string("n"), std::string("")})
    ASSERT_TRUE(host.program().write_line(answer));
  EXPECT_EQ(host.program().read_line(), "0");
  EXPECT_EQ(setting(host, "ShowDlg", "IsShow"), "1");
}

TEST_F(ConnectDialog, TurnedOffItConnectsWithTheStoredSettings) {
  HostProgram host("[ShowDlg]\nIsShow=0\n[ConnectServer]\nServerName=127.0.0.1\nPORT=" + port() + "\n");
  EXPECT_EQ(host.ask("dialog"), "0");
  EXPECT_EQ(host.error_output().find("127.0.0.1"), std::string::npos);  // nothing was asked
  EXPECT_EQ(host.ask("idversion"), "0 13738246 16");
}

TEST_F(ConnectDialog, ExitEndsTheProgramAfterItsWarning) {
  HostProgram host;
  ASSERT_TRUE(host.program().write_line("dialog"));
  for (const char* answer : {"", "", "", "q"}) ASSERT_TRUE(host.program().write_line(answer));
  EXPECT_EQ(host.program().wait(), 0);
  EXPECT_EQ(host.program().read_line(), std::nullopt);  // ConnectDlg never returned
  EXPECT_EQ(messages(), "警告\t你选择了退出程序，程序将退出。\n");
  EXPECT_FALSE(std::filesystem::exists(host.folder().file("Setting.ini")));
}

// No server or port is named "q" on purpose: it leaves at the prompt where it is given.
TEST_F(ConnectDialog, QLeavesAtEveryPrompt) {
  const std::vector<std::vector<std::string>> answers = {{"q"}, {"", "Q"}, {"", "", "q"}};
  for (const auto& case_answers : answers) {
    SCOPED_TRACE(case_answers.size());
    std::filesystem::remove(messages_.file("messages.txt"));
    HostProgram host;
    ASSERT_TRUE(host.program().write_line("dialog"));
    for (const std::string& answer : case_answers) ASSERT_TRUE(host.program().write_line(answer));
    host.program().close_input();  // a "q" taken as a value would then end the dialog with OK
    EXPECT_EQ(host.program().wait(), 0);
    EXPECT_EQ(host.program().read_line(), std::nullopt);
    EXPECT_EQ(messages(), "警告\t你选择了退出程序，程序将退出。\n");
    EXPECT_FALSE(std::filesystem::exists(host.folder().file("Setting.ini")));
  }
}

TEST_F(ConnectDialog, AServerThatCannotBeReachedLeavesTheProgramStandAlone) {
  const std::string unused = std::to_string(testsupport::free_loopback_port());
  HostProgram host("[ShowDlg]\nIsShow=0\n[ConnectServer]\nServerName=127.0.0.1\nPORT=" + unused + "\n");
  EXPECT_EQ(host.ask("dialog"), "-1095");
  EXPECT_EQ(messages(),
            "错误\t不能连接服务器，错误码为：-1095。错误原因为：Connection refused\\n"
            "由于没法连接服务器，所以当前程序改为单机版状态。\n");
  EXPECT_EQ(host.ask("idversion"), "-92 0 0");  // local keys: none
}

TEST_F(ConnectDialog, SettingsThatCannotBeSavedMeanNoConnection) {
  HostProgram host;
  std::filesystem::create_directory(host.folder().file("Setting.ini"));
  ASSERT_TRUE(host.program().write_line("dialog"));
  for (const std::string& answer : {std::string(""), port(), std::string(""), std::string("")})
    ASSERT_TRUE(host.program().write_line(answer));
  EXPECT_EQ(host.program().read_line(), "0");
  EXPECT_EQ(messages(), "警告\t写入配置文件错误，不能保存刚才的配置。\n");
  EXPECT_EQ(host.ask("idversion"), "-92 0 0");
}

TEST_F(ConnectDialog, TheEndOfTheInputTakesWhatIsShown) {
  HostProgram host("[ConnectServer]\nServerName=127.0.0.1\nPORT=" + port() + "\n");
  ASSERT_TRUE(host.program().write_line("dialog"));
  host.program().close_input();
  EXPECT_EQ(host.program().read_line(), "0");
  EXPECT_EQ(setting(host, "ShowDlg", "IsShow"), "1");
}

// A display number that no X server of this machine uses.
std::string unused_x_display() {
  for (int n = 4000;; ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) && !std::filesystem::exists("/tmp/.X" + number + "-lock"))
      return std::string(":").append(number);  // not ":" + a temporary: gcc -O3 warns (-Wrestrict) about the library's copy
  }
}

// A display variable that names a display no one can reach (a DISPLAY left over from an ssh
// session): the terminal asks, as without a display, and the program goes on.
TEST_F(ConnectDialog, ADisplayThatCannotBeReachedAsksOnTheTerminal) {
  const std::pair<const char*, std::string> unreachable[] = {{"DISPLAY", unused_x_display()},
                                                              {"WAYLAND_DISPLAY", "qorv-no-such-display"}};
  testsupport::ScopedEnv default_platform("QT_QPA_PLATFORM", "");
  for (const auto& [variable, value] : unreachable) {
    SCOPED_TRACE(variable);
    testsupport::ScopedEnv display(variable, value);
    expect_asked_on_the_terminal();
  }
}

// An X server that accepts the connection and then says nothing, or nothing of sense (a
// stopped server, a socket held by something else): the terminal asks after a few seconds,
// as for a display that cannot be reached.
TEST_F(ConnectDialog, ADisplayThatDoesNotAnswerAsksOnTheTerminal) {
  testsupport::ScopedEnv default_platform("QT_QPA_PLATFORM", "");
  const std::pair<FakeDisplay::Behaviour, const char*> servers[] = {{FakeDisplay::Behaviour::Silent, "silent"},
                                                                    {FakeDisplay::Behaviour::Garbage, "garbage"}};
  for (const auto& [behaviour, what] : servers) {
    SCOPED_TRACE(what);
    FakeDisplay display(FakeDisplay::Kind::X11, behaviour);
    testsupport::ScopedEnv named(display.variable(), display.name());
    expect_asked_on_the_terminal();
  }
}

}  // namespace

namespace {

// Programs that never show the dialog never load Qt: this test program has not.
TEST(ConnectDialogPluginLoading, OnlyWhenTheDialogIsShown) {
  std::ifstream maps("/proc/self/maps");
  const std::string loaded((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  EXPECT_NE(loaded.find("libqorv_Ex_new"), std::string::npos);
  EXPECT_EQ(loaded.find("libQt6"), std::string::npos);
  EXPECT_EQ(loaded.find("qorv_connect_dialog"), std::string::npos);
}

}  // namespace
