/*
 * Sets up and runs Qt's own file dialog for an open or save request. PrepareFileDialog applies the
 * request and installs a proxy model that rewrites the size, type and date columns in Chinese;
 * RunFileDialog shows the dialog and returns the choice.
 */
#include "file_dialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace keytool {
namespace {

// The order must match the columns of QFileSystemModel, because the values are compared with its
// column numbers.
enum Column { kName, kSize, kType, kDate };

// The file model's size, type and date texts as a Chinese system writes them.
class ChineseFileColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Names, icons and other roles pass through unchanged, as does everything while the source is
    // not a file model.
    if (role != Qt::DisplayRole || !files || index.column() == kName) return QIdentityProxyModel::data(index, role);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
      case kSize: return info.isDir() ? QString() : chinese.formattedDataSize(info.size());
      case kType:
        if (info.isDir()) return QStringLiteral("文件夹");
        // suffix() is the part after the last dot, so "a.tar.gz" shows "gz 文件".
        return info.suffix().isEmpty() ? QStringLiteral("文件") : info.suffix() + QStringLiteral(" 文件");
      case kDate: return chinese.toString(info.lastModified(), QLocale::ShortFormat);
      default: return QIdentityProxyModel::data(index, role);
    }
  }
};

}  // namespace

void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  dialog.setWindowTitle(request.title);
  dialog.setNameFilter(request.filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the columns below are those of Qt's own dialog
  // Must follow DontUseNativeDialog, as a native dialog takes no proxy model. The dialog is the
  // parent and deletes the proxy.
  dialog.setProxyModel(new ChineseFileColumns(&dialog));
  if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
  dialog.setAcceptMode(mode);
  // A save may name a file that does not exist yet; an open may not.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  // Comes after setDirectory so that a bare file name is selected in the requested folder.
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
}

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  PrepareFileDialog(dialog, request, mode);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace keytool
