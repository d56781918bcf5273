/*
 * Builds a frameless splash window from a picture with a line of text over it. The constructor
 * only creates the two labels; Prepare sets the program folder, loads text and picture from it,
 * and sizes and centres the window, so it is to be called before showing.
 */
#include "splash_window.h"

#include <platform/paths.h>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "keytool/app_dir.h"
#include "keytool/tool_config.h"

namespace keytool {
namespace {

// Drawn in code, so there is a picture even without StartFace.bmp.
QPixmap BuiltInPicture() {
  QPixmap picture(480, 280);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, picture.height());
  gradient.setColorAt(0, QColor(20, 40, 110));
  gradient.setColorAt(1, QColor(5, 10, 40));
  painter.fillRect(picture.rect(), gradient);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(30);
  painter.setFont(font);
  // Centred in the upper 200 of 280 pixels, leaving the lower part to the splash text.
  painter.drawText(picture.rect().adjusted(0, 0, 0, -80), Qt::AlignCenter, QStringLiteral("加密锁应用工具"));
  return picture;
}

}  // namespace

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("splashWindow"));
  picture_label_ = new QLabel(this);
  picture_label_->setObjectName(QStringLiteral("pictureLabel"));
  picture_label_->setScaledContents(true);
  splash_text_ = new QLabel(this);
  splash_text_->setObjectName(QStringLiteral("splashText"));
  splash_text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = splash_text_->font();
  font.setBold(true);
  font.setPixelSize(32);
  splash_text_->setFont(font);
  splash_text_->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
}

void SplashWindow::Prepare() {
  // Must come first: the paths below are built from AppDir.
  SetAppDir(platform::program_folder());
  if (QFile::exists(QString::fromStdString(AppDir() + kToolConfigName)))
    splash_text_->setText(QString::fromStdString(ReadSplashText(AppDir() + kToolConfigName)));
  QPixmap picture;
  const QString file = QString::fromStdString(AppDir() + "StartFace.bmp");
  if (!QFile::exists(file) || !picture.load(file)) picture = BuiltInPicture();
  picture_label_->setPixmap(picture);
  resize(picture.size());
  picture_label_->setGeometry(rect());
  // For the built-in 480 x 280 picture: top 220, width 464, so the right-aligned text ends 16
  // pixels before the edge.
  splash_text_->setGeometry(0, height() - 60, width() - 16, 48);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace keytool
