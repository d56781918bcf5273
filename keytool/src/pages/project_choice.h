// Choosing a project file, as the pages that create or open projects do: the dialogs (and the
// new project they create), and the warning about the project file that follows.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "services.h"

class QDateTime;
class QLocale;
class QWidget;

namespace keytool {

class OpenProjects;
class ProjectDocument;

// The folder of the project, where its dialogs open; empty text while none is open.
QString ProjectFolder(const ProjectDocument& project);
// Whether a new project may replace the project file at path (with ".zpr"); false stops.
using MayReplaceProject = std::function<bool(const std::string& path)>;
// The save dialog "新建", opened in folder, then the project created at the chosen path
// (NewProjectPath); before it empties existing files, the question naming them, No the
// default. nullptr when cancelled (in the dialog, by may_replace or that question), or
// after its message when it cannot be created or another keytool holds the project.
std::shared_ptr<ProjectDocument> NewChosenProject(const KeytoolServices& services, OpenProjects& projects,
                                                  QWidget* parent, const QString& folder,
                                                  const MayReplaceProject& may_replace = {});
// The open dialog "打开", opened in folder; the chosen file, or empty text when cancelled or
// (after its warning) when no such file exists.
QString ChooseProjectFileToOpen(const KeytoolServices& services, QWidget* parent, const QString& folder);
// The warning that the project file must not be shipped, unless the user turned it off.
void ShowProjectFileWarning(const KeytoolServices& services, const std::string& path, bool is_new,
                            QWidget* parent);
// The current date and time as the system writes them, for the remark of a new set: its
// short date and its long time, without a time zone.
QString SystemTimeText();
QString SystemTimeText(const QLocale& system, const QDateTime& at);

}  // namespace keytool
