// keytool: the publisher's desktop program for custom keys, instruction-set projects and
// user keys.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

#include "com_controls.h"
#include "keytool/app_dir.h"
#include "keytool/clock_random.h"
#include "keytool/dll_list.h"
#include "keytool/file_ops.h"
#include "keytool/qorv_key_access.h"
#include "keytool_data.h"
#include "main_window.h"
#include "qt_prompt.h"
#include "services.h"
#include "splash_window.h"

int main(int argc, char** argv) {
  using namespace keytool;
  Randomize();
  // keytool's texts are Simplified Chinese: unless told otherwise, fontconfig is to prefer
  // the Simplified Chinese forms of Han characters whatever the locale.
  ::setenv("FC_LANG", "zh-cn", /*overwrite=*/0);
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("加密锁应用工具"));
  // Qt's own texts (dialog buttons, the file dialogs) in Simplified Chinese as well.
  QTranslator qt_texts;
  if (qt_texts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt_texts);

  int result = 0;
  {
    auto splash = std::make_unique<SplashWindow>();
    splash->Prepare();
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    QtPrompt prompt;
    KeytoolData data(prompt);
    data.Open(IsCdRomPath);
    if (data.startup_error != 0) return 1;

    ComControlFactory controls;
    QorvKeyAccess keys;
    SystemLibraryInstaller installer;
    KeytoolServices services = DesktopServices(prompt);
    services.controls = &controls;
    services.keys = &keys;
    services.installer = &installer;

    MainWindow main_window(data, services);
    const bool created = main_window.Create();
    splash.reset();
    if (!created) return 1;
    main_window.show();
    result = application.exec();
  }
  ClearProgramFolders();
  return result;
}
