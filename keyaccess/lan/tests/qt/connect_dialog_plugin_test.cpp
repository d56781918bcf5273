// The connect dialog of the Qt plugin, driven as a user would drive it (offscreen).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "lan/connect_dialog_plugin.h"

// Fontconfig keeps its caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The order follows the fields of the struct: window title, server prompt, port prompt, check box,
// OK, exit, font name. The first test compares most of these as literals of its own, so a changed
// text has to change there too.
const QorvConnectDialogTexts kTexts{"配置", "请输入要连接的服务器：", "请输入通讯端口：", "下次启动时不再显示该对话框",
                                   "确定", "退出", "宋体"};

// Loads the plugin by path at run time and calls it through its one entry symbol, so a missing
// export shows up in SetUp and not as a link error.
class ConnectDialogPlugin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to come before the QApplication, whose constructor picks the platform; set later, it
    // would have no effect and the tests would need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and not locals of this function.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }

  void SetUp() override {
    // RTLD_NOW resolves every symbol here, where dlerror can still say what is missing, instead of
    // at a first call in the middle of a test.
    library_ = dlopen(CONNECT_DIALOG_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library_) << dlerror();
    run_ = reinterpret_cast<QorvConnectDialogRun>(dlsym(library_, QORV_CONNECT_DIALOG_ENTRY));
    ASSERT_TRUE(run_);
  }

  // Shows the dialog and lets `user` work on it once it is up.
  int show(QorvConnectDialogFields& fields, std::function<void(QDialog&)> user) {
    // Queued before run_ blocks, the timer fires from the dialog's own event loop. `user`
    // therefore has to close the dialog itself, or run_ would not come back.
    QTimer::singleShot(0, [user] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      user(*dialog);
    });
    return run_(&kTexts, &fields);
  }

  static QorvConnectDialogFields fields(const char* server, const char* port) {
    // Value-initialised, so dont_show_again starts at 0 and the check box comes up clear.
    QorvConnectDialogFields f{};
    std::strcpy(f.server, server);
    std::strcpy(f.port, port);
    return f;
  }

  static QApplication* app_;
  void* library_ = nullptr;
  QorvConnectDialogRun run_ = nullptr;
};

QApplication* ConnectDialogPlugin::app_ = nullptr;

TEST_F(ConnectDialogPlugin, ShowsItsTextsAndFieldsAndReturnsTheEditsOnOk) {
  auto f = fields("127.0.0.1", "3001");
  const int end = show(f, [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QString("配置"));
    QStringList labels;
    for (auto* label : d.findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("请输入要连接的服务器："));
    EXPECT_TRUE(labels.contains("请输入通讯端口："));
    auto* server = d.findChild<QLineEdit*>("server");
    auto* port = d.findChild<QLineEdit*>("port");
    auto* check = d.findChild<QCheckBox*>("dontShowAgain");
    auto* ok = d.findChild<QPushButton*>("ok");
    // Checked before the pointers are used; a failed ASSERT leaves only this lambda, not the test.
    ASSERT_TRUE(server && port && check && ok);
    EXPECT_EQ(server->text(), "127.0.0.1");
    EXPECT_EQ(port->text(), "3001");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(check->text(), QString("下次启动时不再显示该对话框"));
    EXPECT_EQ(ok->text(), QString("确定"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(server->maxLength(), 99);
    EXPECT_EQ(port->maxLength(), 19);
    // Text outside ASCII also checks the encoding: Qt reads the literal as UTF-8, and f.server
    // must hold the same bytes afterwards.
    server->setText("服务器");
    port->setText("4000");
    check->setChecked(true);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(end, QORV_DIALOG_OK);
  EXPECT_STREQ(f.server, "服务器");
  EXPECT_STREQ(f.port, "4000");
  EXPECT_EQ(f.dont_show_again, 1);
}

TEST_F(ConnectDialogPlugin, ExitEscAndTheCloseBoxLeaveItAsExit) {
  const std::function<void(QDialog&)> ways[] = {
      [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("exit"), Qt::LeftButton); },
      [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](QDialog& d) { d.close(); },
  };
  for (const auto& way : ways) {
    auto f = fields("host", "1");
    EXPECT_EQ(show(f, way), QORV_DIALOG_EXIT);
    EXPECT_STREQ(f.server, "host");
  }
}

TEST_F(ConnectDialogPlugin, EnterIsOk) {
  auto f = fields("h", "2");
  // The key goes to the dialog and not to a button, so this relies on OK being the default button.
  EXPECT_EQ(show(f, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }), QORV_DIALOG_OK);
}

}  // namespace
