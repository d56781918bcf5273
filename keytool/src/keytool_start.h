// keytool from its start to its end: the splash while its data opens, the libraries of its
// list are registered and the main window is made; then the main window shown.
#pragma once
#include <QApplication>
#include <QTranslator>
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

// keytool's program: what runs before the application object, the application object with
// keytool's name and Qt's texts in Simplified Chinese, and keytool itself once started.
class KeytoolProgram {
 public:
  KeytoolProgram(int& argc, char** argv);
  ~KeytoolProgram();
  KeytoolProgram(const KeytoolProgram&) = delete;
  KeytoolProgram& operator=(const KeytoolProgram&) = delete;

  // Up to the main window shown; false when keytool is to end (what went wrong has been shown).
  bool Start();
  // Start, then the message loop until the main window has closed; the program's exit code.
  int Run();

 private:
  struct BeforeApplication {
    BeforeApplication();
  } before_application_;
  QApplication application_;
  QTranslator qt_texts_;
  std::unique_ptr<RunningKeytool> keytool_;
};

}  // namespace keytool
