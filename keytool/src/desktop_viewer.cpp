/*
 * Hands a file to xdg-open in a process object that deletes itself when the opener ends.
 */
#include "desktop_viewer.h"

#include <QProcess>
#include <memory>

namespace keytool {

QProcess* OpenInDesktopViewer(const QString& file, std::function<void()> not_shown) {
  auto* opener = new QProcess;
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  opener->setStandardInputFile(QProcess::nullDevice());
  // Both handlers share one callback, which must not be empty because it is called untested.
  const auto report = std::make_shared<std::function<void()>>(std::move(not_shown));
  QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, report](QProcess::ProcessError error) {
    // Other errors, such as a crash, are followed by finished, which reports them; handling them
    // here would report twice. After FailedToStart no finished comes, so this branch must also
    // delete the object.
    if (error != QProcess::FailedToStart) return;
    (*report)();
    opener->deleteLater();
  });
  QObject::connect(opener, &QProcess::finished, opener, [opener, report](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) (*report)();
    opener->deleteLater();
  });
  opener->start(QStringLiteral("xdg-open"), {file});
  return opener;
}

}  // namespace keytool
