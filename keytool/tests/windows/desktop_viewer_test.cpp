// The desktop's opener as keytool drives it: a file that no viewer can show is reported,
// also when the opener gives up after keytool has gone on.
#include <QPointer>
#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <sys/stat.h>

#include "desktop_viewer.h"
#include "fake_controls.h"
#include "services.h"
#include "testsupport/scratch_dir.h"

namespace {

// An opener on the PATH that records the file it was given and ends with the code.
void InstallOpener(const testsupport::ScratchDir& bin, int code) {
  bin.write_file("xdg-open", "#!/bin/sh\nprintf %s \"$1\" > '" + bin.file("opened") + "'\nexit " +
                                 std::to_string(code) + "\n");
  ::chmod(bin.file("xdg-open").c_str(), 0755);
}

}  // namespace

class DesktopViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    bin = std::make_unique<testsupport::ScratchDir>();
    path = std::make_unique<testsupport::ScopedEnv>("PATH", bin->path());
    runtime = std::make_unique<testsupport::ScopedEnv>("XDG_RUNTIME_DIR", bin->path());
    bin->write_file("page.htm", "<p>help</p>");
  }
  void cleanup() {
    runtime.reset();
    path.reset();
    bin.reset();
  }

  void anOpenerThatGivesUpOrIsMissingIsReported() {
    struct Case {
      const char* what;
      int code;  // of the opener; -1: there is none
      int reports;
    };
    const Case cases[] = {{"a viewer started", 0, 0}, {"no viewer for the file", 3, 1}, {"no opener", -1, 1}};
    const QString page = QString::fromStdString(bin->file("page.htm"));
    for (const Case& c : cases) {
      std::filesystem::remove(bin->file("xdg-open"));
      std::filesystem::remove(bin->file("opened"));
      if (c.code >= 0) InstallOpener(*bin, c.code);
      int reports = 0;
      const QPointer<QProcess> opener = keytool::OpenInDesktopViewer(page, [&reports] { ++reports; });
      QTRY_VERIFY2(opener.isNull(), c.what);
      QCOMPARE(reports, c.reports);
      if (c.code >= 0) QCOMPARE(QString::fromStdString(bin->read_file("opened")), page);
    }
  }

  void theDesktopServicesReportWhatNoViewerShows() {
    InstallOpener(*bin, 3);
    keytool::testing::ScriptedPrompt prompt;
    const keytool::KeytoolServices services = keytool::DesktopServices(prompt);
    int reports = 0;
    const auto count = [&reports] { ++reports; };
    services.open_help(QString::fromStdString(bin->file("missing.htm")), count);
    QCOMPARE(reports, 1);  // at once
    services.open_help(QString::fromStdString(bin->file("page.htm")), count);
    QTRY_COMPARE(reports, 2);
    bin->write_file("notes.des", "notes");
    QVERIFY(services.open_notes(QString::fromStdString(bin->file("notes.des")), count));
    QTRY_COMPARE(reports, 3);
    QVERIFY(!services.open_notes(QString::fromStdString(bin->file("missing.des")), count));
    QCOMPARE(reports, 3);  // unreadable notes are the caller's to report
  }

 private:
  std::unique_ptr<testsupport::ScratchDir> bin;
  std::unique_ptr<testsupport::ScopedEnv> path;
  std::unique_ptr<testsupport::ScopedEnv> runtime;
};

QTEST_MAIN(DesktopViewerTest)
#include "desktop_viewer_test.moc"
