#include "keytool_start.h"

#include <QCoreApplication>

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

}  // namespace keytool
