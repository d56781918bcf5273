// Files shown in the desktop's viewer for their type, through the desktop's opener
// (xdg-open), which may start the viewer and wait for it to close.
#pragma once
#include <QString>
#include <functional>

class QProcess;

namespace keytool {

// Starts the opener for file. not_shown runs once, when the opener cannot be started or
// gives up (no viewer for the file). The opener is never stopped by keytool, so a viewer
// may outlive it; the object returned lives until the opener ends.
QProcess* OpenInDesktopViewer(const QString& file, std::function<void()> not_shown);

}  // namespace keytool
