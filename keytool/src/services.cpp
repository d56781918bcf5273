#include "services.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace keytool {

KeytoolServices DesktopServices(UserPrompt& prompt) {
  KeytoolServices services;
  services.prompt = &prompt;
  services.run_dialog = [](QDialog& dialog) { return dialog.exec(); };
  services.save_file_name = [](QWidget* parent, const FileDialogRequest& request) {
    return QFileDialog::getSaveFileName(parent, request.title, QString(), request.filter);
  };
  services.open_file_name = [](QWidget* parent, const FileDialogRequest& request) {
    return QFileDialog::getOpenFileName(parent, request.title, QString(), request.filter);
  };
  services.open_help = [](const QString& page) {
    return QFileInfo::exists(page) && QDesktopServices::openUrl(QUrl::fromLocalFile(page));
  };
  return services;
}

}  // namespace keytool
