/*
 * Builds a borderless splash window with a picture that fills it and a label laid over the
 * picture's lower part. The constructor creates and styles the two child widgets but leaves them
 * empty. FormCreate has to run afterwards: it sets the program folder, takes text and picture from
 * there and sizes the window to the picture.
 */
#include "form_start_face.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <platform/paths.h>

#include "keytool/app_dir.h"
#include "keytool/tool_config.h"

namespace keytool {
namespace {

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
  // The rectangle stops 80 pixels above the bottom, so the text is centred in the upper 200 of the
  // 280 pixels, clear of the label that FormCreate puts at 220 to 268.
  painter.drawText(picture.rect().adjusted(0, 0, 0, -80), Qt::AlignCenter, QStringLiteral("加密锁应用工具"));
  return picture;
}

}  // namespace

TFormStartFace::TFormStartFace(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormStartFace"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = Label1->font();
  font.setBold(true);
  font.setPixelSize(32);
  Label1->setFont(font);
  Label1->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
}

void TFormStartFace::FormCreate() {
  // Comes first because AppDir() supplies both file paths below.
  SetAppDir(platform::program_folder());
  if (QFile::exists(QString::fromStdString(AppDir() + kToolConfigName)))
    Label1->setText(QString::fromStdString(ReadSplashText(AppDir() + kToolConfigName)));
  QPixmap picture;
  const QString file = QString::fromStdString(AppDir() + "StartFace.bmp");
  // A file that exists but cannot be loaded as a picture also ends in the drawn one, so the resize
  // below has a real size to work with.
  if (!QFile::exists(file) || !picture.load(file)) picture = BuiltInPicture();
  Image1->setPixmap(picture);
  resize(picture.size());
  Image1->setGeometry(rect());
  Label1->setGeometry(0, height() - 60, width() - 16, 48);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace keytool
