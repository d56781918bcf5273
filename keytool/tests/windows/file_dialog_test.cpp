// keytool's file dialogs: opened in the folder asked for, their columns in Chinese.
#include <QDir>
#include <QFileDialog>
#include <QTreeView>
#include <QtTest>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

#include "file_dialog.h"
#include "testsupport/scratch_dir.h"

namespace {

// The call takes a pair of times, access and modification, so the same value is passed twice; it
// is the second that the dialog's date column shows.
void SetModified(const std::string& path, const QDateTime& at) {
  // The local time is turned into seconds since the epoch, which the dialog turns back into local
  // time, so 10:05 is shown in whatever zone the test runs.
  const timespec time{static_cast<time_t>(at.toSecsSinceEpoch()), 0};
  const timespec times[] = {time, time};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

class FileDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void opensInTheFolderAskedForWithChineseColumns() {
    testsupport::ScratchDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    dir.write_file("demo.zpr", "");
    const QDateTime at(QDate(2024, 12, 17), QTime(10, 5));
    // The times are set once both entries exist, since creating them stamps them with the current
    // time.
    SetModified(dir.file("sub"), at);
    SetModified(dir.file("demo.zpr"), at);

    QFileDialog dialog;
    keytool::PrepareFileDialog(
        dialog, {QStringLiteral("打开"), QStringLiteral("工程文件(*.zpr)"), {}, {}, QString::fromStdString(dir.path())},
        QFileDialog::AcceptOpen);
    QCOMPARE(dialog.directory().absolutePath(), QString::fromStdString(dir.path()));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view);
    // The size, type and date columns of the entry name.
    const auto columns = [view](const QString& name) {
      // An entry that the model has not listed yet gives an empty list, which the caller's retry
      // takes as "not yet".
      const QAbstractItemModel* model = view->model();
      QStringList texts;
      for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex entry = model->index(row, 0, view->rootIndex());
        if (entry.data().toString() != name) continue;
        for (int column = 1; column <= 3; ++column) texts << entry.siblingAtColumn(column).data().toString();
      }
      return texts;
    };
    // The file system model fills its rows in the background, so the comparison is repeated until
    // it holds or times out. A folder has no size, hence the empty first text.
    QTRY_COMPARE(columns(QStringLiteral("sub")), QStringList({"", "文件夹", "2024/12/17 10:05"}));
    QTRY_COMPARE(columns(QStringLiteral("demo.zpr")), QStringList({"0 字节", "zpr 文件", "2024/12/17 10:05"}));
  }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
