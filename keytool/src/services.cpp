#include "services.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "desktop_viewer.h"
#include "file_dialog.h"
#include "keytool/gbk.h"

namespace keytool {
namespace {

// Desktop text viewers read UTF-8, so the viewer is given a UTF-8 copy of the notes, named
// after them, made afresh in the user's runtime or temporary folder. The viewer may read it
// after keytool has ended, so it stays.
bool OpenNotes(const QString& path, std::function<void()> not_shown) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const std::string text = GbkToUtf8(in.readAll().toStdString());
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QTemporaryFile copy(QDir(folder).filePath(QStringLiteral("keytool-XXXXXX-") + QFileInfo(path).fileName() +
                                            QStringLiteral(".txt")));
  copy.setAutoRemove(false);
  if (!copy.open() || copy.write(text.data(), static_cast<qint64>(text.size())) < 0) return false;
  copy.close();
  OpenInDesktopViewer(copy.fileName(), std::move(not_shown));
  return true;
}

}  // namespace

KeytoolServices DesktopServices(UserPrompt& prompt) {
  KeytoolServices services;
  services.prompt = &prompt;
  services.run_dialog = [](QDialog& dialog) { return dialog.exec(); };
  services.save_file_name = [](QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
  };
  services.open_file_name = [](QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
  };
  services.open_help = [](const QString& page, std::function<void()> not_shown) {
    if (QFileInfo::exists(page))
      OpenInDesktopViewer(page, std::move(not_shown));
    else
      not_shown();
  };
  services.open_notes = OpenNotes;
  return services;
}

}  // namespace keytool
