#include "keytool_start.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cstdlib>

#include "keytool/app_dir.h"
#include "keytool/clock_random.h"
#include "keytool/file_ops.h"
#include "splash_window.h"

namespace keytool {

RunningKeytool::RunningKeytool() : data_(prompt_), services_(DesktopServices(prompt_)) {
  services_.controls = &controls_;
  services_.keys = &keys_;
  services_.installer = &installer_;
}

std::unique_ptr<RunningKeytool> RunningKeytool::Start() {
  auto splash = std::make_unique<SplashWindow>();
  splash->Prepare();
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

  std::unique_ptr<RunningKeytool> keytool(new RunningKeytool);
  keytool->data_.Open(IsCdRomPath);
  if (keytool->data_.startup_error != 0) return nullptr;
  keytool->main_window_ = std::make_unique<MainWindow>(keytool->data_, keytool->services_);
  const bool created = keytool->main_window_->Create();
  splash.reset();
  if (!created) return nullptr;
  keytool->main_window_->show();
  return keytool;
}

KeytoolProgram::BeforeApplication::BeforeApplication() {
  Randomize();
  // keytool's texts are Simplified Chinese: unless told otherwise, fontconfig is to prefer
  // the Simplified Chinese forms of Han characters whatever the locale.
  ::setenv("FC_LANG", "zh-cn", /*overwrite=*/0);
}

KeytoolProgram::KeytoolProgram(int& argc, char** argv) : application_(argc, argv) {
  QCoreApplication::setApplicationName(QStringLiteral("加密锁应用工具"));
  // Qt's own texts (dialog buttons, the file dialogs) in Simplified Chinese as well.
  if (qt_texts_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qt_texts_);
}

KeytoolProgram::~KeytoolProgram() {
  keytool_.reset();
  ClearProgramFolders();
}

bool KeytoolProgram::Start() {
  keytool_ = RunningKeytool::Start();
  return keytool_ != nullptr;
}

int KeytoolProgram::Run() { return Start() ? QApplication::exec() : 1; }

}  // namespace keytool
