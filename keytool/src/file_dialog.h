// keytool's open and save dialogs: Qt's own file dialog, opened in the folder that the
// request names, its columns in Chinese like the rest of keytool whatever the locale.
#pragma once
#include <QFileDialog>

#include "services.h"

namespace keytool {

// Sets the dialog up for the request.
void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request, QFileDialog::AcceptMode mode);
// Runs the dialog: the chosen file, or empty text when cancelled.
QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode);

}  // namespace keytool
