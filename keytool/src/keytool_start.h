// keytool from its start to its end: the splash while its data opens, the libraries of its
// list are registered and the main window is made; then the main window shown.
#pragma once
#include <memory>

#include "com_controls.h"
#include "keytool/dll_list.h"
#include "keytool/qorv_key_access.h"
#include "keytool_data.h"
#include "main_window.h"
#include "qt_prompt.h"
#include "services.h"

namespace keytool {

class RunningKeytool {
 public:
  // nullptr when keytool cannot start (what went wrong has been shown). Needs the
  // application object and AppDir.
  static std::unique_ptr<RunningKeytool> Start();

  RunningKeytool(const RunningKeytool&) = delete;
  RunningKeytool& operator=(const RunningKeytool&) = delete;

 private:
  RunningKeytool();

  QtPrompt prompt_;
  KeytoolData data_;
  ComControlFactory controls_;
  QorvKeyAccess keys_;
  SystemLibraryInstaller installer_;
  KeytoolServices services_;
  std::unique_ptr<MainWindow> main_window_;
};

}  // namespace keytool
