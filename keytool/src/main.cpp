// keytool: the publisher's desktop program for custom keys, instruction-set projects and
// user keys.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>

#include "keytool/app_dir.h"
#include "keytool/clock_random.h"
#include "keytool_start.h"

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
    const auto keytool = RunningKeytool::Start();
    if (!keytool) return 1;
    result = application.exec();
  }
  ClearProgramFolders();
  return result;
}
