#include "pages/project_choice.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "form_warning_hint.h"
#include "keytool/hint_flag.h"
#include "keytool/project_file.h"

namespace keytool {
namespace {

const QString kProjectFilter = QStringLiteral("工程文件(*.zpr);;所有文件(*.*)");

}  // namespace

std::string ChooseNewProjectFile(const KeytoolServices& services, QWidget* parent) {
  const QString chosen = services.save_file_name(parent, {QStringLiteral("新建"), kProjectFilter});
  return chosen.isEmpty() ? std::string() : WithProjectExtension(chosen.toStdString());
}

QString ChooseProjectFileToOpen(const KeytoolServices& services, QWidget* parent) {
  return services.open_file_name(parent, {QStringLiteral("打开"), kProjectFilter});
}

void ShowProjectFileWarning(const KeytoolServices& services, const std::string& path, bool is_new,
                            QWidget* parent) {
  if (HintEnabled("F"))
    ShowProjectFileHint(QStringLiteral("F"), QString::fromStdString(path), is_new, services.run_dialog, parent);
}

QString SystemTimeText(const QLocale& system, const QDateTime& at) {
  // A program that runs without a chosen locale still writes as the Chinese system does.
  const QLocale locale = system.language() == QLocale::C ? QLocale(QLocale::Chinese, QLocale::China) : system;
  // The long time as the system shows it in a text: no time zone, the hour without a
  // leading zero.
  QString time = locale.timeFormat(QLocale::LongFormat);
  time.remove(QRegularExpression(QStringLiteral("\\[?t+\\]?")));
  time.replace(QRegularExpression(QStringLiteral("([Hh])\\1")), QStringLiteral("\\1"));
  time = time.simplified();
  return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(at.time(), time);
}

QString SystemTimeText() { return SystemTimeText(QLocale::system(), QDateTime::currentDateTime()); }

}  // namespace keytool
