#include "pages/project_choice.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "error_box.h"
#include "keytool/error_texts.h"
#include "keytool/hint_flag.h"
#include "keytool/new_project.h"
#include "keytool/open_projects.h"
#include "keytool/prompt.h"
#include "project_busy.h"
#include "project_file_warning_dialog.h"

namespace keytool {
namespace {

const QString kProjectFilter = QStringLiteral("工程文件(*.zpr);;所有文件(*.*)");

}  // namespace

QString ProjectFolder(const ProjectDocument& project) {
  return project.IsOpen() ? QFileInfo(QString::fromStdString(project.Path())).absolutePath() : QString();
}

std::shared_ptr<ProjectDocument> NewChosenProject(const KeytoolServices& services, OpenProjects& projects,
                                                  QWidget* parent, const QString& folder,
                                                  const MayReplaceProject& may_replace) {
  FileDialogRequest request{QStringLiteral("新建"), kProjectFilter, {}, {}, folder};
  // keytool asks below, about the name with ".zpr" and about the compiled file too.
  request.confirm_overwrite = false;
  const QString chosen = services.save_file_name(parent, request);
  if (chosen.isEmpty()) return nullptr;
  const std::string path = NewProjectPath(chosen.toStdString());
  if (may_replace && !may_replace(path)) return nullptr;
  // Asked after the save question, whose Yes may have filled the project file.
  const std::vector<std::string> emptied = FilesEmptiedByNewProject(path);
  if (!emptied.empty() && !AskYesNo(*services.prompt, EmptyFilesQuestionText(emptied), true)) return nullptr;
  std::shared_ptr<ProjectDocument> created;
  if (!UnlessProjectBusy(*services.prompt, [&] { created = projects.New(path); })) return nullptr;
  if (!created) ShowIoError(*services.prompt, CreateFailureText(path));
  return created;
}

QString ChooseProjectFileToOpen(const KeytoolServices& services, QWidget* parent, const QString& folder) {
  const QString path = services.open_file_name(parent, {QStringLiteral("打开"), kProjectFilter, {}, {}, folder});
  if (path.isEmpty() || QFileInfo(path).isFile()) return path;
  ShowWarning(*services.prompt, "选择的工程文件名不存在，请重新选择！");
  return {};
}

void ShowProjectFileWarning(const KeytoolServices& services, const std::string& path, bool is_new,
                            QWidget* parent) {
  if (HintEnabled("F"))
    ShowProjectFileHint(QString::fromStdString(path), is_new, services.run_dialog, parent);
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
