// A step that holds a project (a compile, a generated set, a new project), run so that a
// project that another keytool holds, or whose lock cannot be taken, is reported rather
// than written.
#pragma once
#include <utility>

#include "keytool/project_lock.h"
#include "keytool/prompt.h"

namespace keytool {

// Runs step; when the project is held elsewhere or its lock cannot be taken, names the file
// in the way instead and returns false.
template <class Step>
bool UnlessProjectBusy(UserPrompt& prompt, Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const ProjectBusy& busy) {
    ShowWarning(prompt, ProjectBusyText(busy.FileInTheWay()));
    return false;
  }
}

}  // namespace keytool
