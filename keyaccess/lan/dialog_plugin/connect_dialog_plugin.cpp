// The connect dialog in Qt: caption, two prompts with their edit fields, the check box
// "do not show again", OK (the default button) and Exit. Esc and the close box count as
// Exit. Geometry follows the dialog's design in dialog units (200 by 104).
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "lan/dialog_plugin/qt_platforms.h"
#include "lan/connect_dialog_plugin.h"
#include "platform/export.h"

namespace {

// Dialog units to pixels for a 9-point font: 4 units across and 8 down per character cell.
QRect dialog_units(int x, int y, int w, int h) {
  constexpr double kX = 1.75, kY = 1.875;
  return QRect(int(x * kX), int(y * kY), int(w * kX), int(h * kY));
}

void put(char* out, std::size_t size, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::size_t n = std::min<std::size_t>(std::size_t(utf8.size()), size - 1);
  std::memcpy(out, utf8.constData(), n);
  out[n] = 0;
}

int show_dialog(const QorvConnectDialogTexts& texts, QorvConnectDialogFields& fields) {
  QDialog dialog;
  dialog.setObjectName("ConnectDialog");
  dialog.setWindowTitle(QString::fromUtf8(texts.caption));
  dialog.setFont(QFont(QString::fromUtf8(texts.font), 9));
  dialog.setFixedSize(dialog_units(0, 0, 200, 104).size());

  auto* group = new QGroupBox(&dialog);
  group->setGeometry(dialog_units(7, 3, 185, 52));
  auto* server_label = new QLabel(QString::fromUtf8(texts.server_prompt), &dialog);
  server_label->setGeometry(dialog_units(12, 15, 89, 8));
  auto* port_label = new QLabel(QString::fromUtf8(texts.port_prompt), &dialog);
  port_label->setGeometry(dialog_units(12, 36, 65, 8));
  auto* server = new QLineEdit(QString::fromUtf8(fields.server), &dialog);
  server->setObjectName("server");
  server->setMaxLength(99);
  server->setGeometry(dialog_units(104, 10, 81, 13));
  auto* port = new QLineEdit(QString::fromUtf8(fields.port), &dialog);
  port->setObjectName("port");
  port->setMaxLength(19);
  port->setGeometry(dialog_units(104, 33, 81, 13));
  auto* dont_show = new QCheckBox(QString::fromUtf8(texts.dont_show_again), &dialog);
  dont_show->setObjectName("dontShowAgain");
  dont_show->setGeometry(dialog_units(7, 63, 120, 10));
  auto* ok = new QPushButton(QString::fromUtf8(texts.ok), &dialog);
  ok->setObjectName("ok");
  ok->setDefault(true);
  ok->setGeometry(dialog_units(39, 81, 50, 14));
  auto* exit = new QPushButton(QString::fromUtf8(texts.exit), &dialog);
  exit->setObjectName("exit");
  exit->setGeometry(dialog_units(110, 81, 50, 14));
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(exit, &QPushButton::clicked, &dialog, &QDialog::reject);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
  }
  server->setFocus();
  if (dialog.exec() != QDialog::Accepted) return QORV_DIALOG_EXIT;  // Exit, Esc, close box
  put(fields.server, sizeof fields.server, server->text());
  put(fields.port, sizeof fields.port, port->text());
  fields.dont_show_again = dont_show->isChecked() ? 1 : 0;
  return QORV_DIALOG_OK;
}

}  // namespace

QORV_EXPORT int qorv_connect_dialog_run(const QorvConnectDialogTexts* texts, QorvConnectDialogFields* fields) {
  if (!texts || !fields) return QORV_DIALOG_NOT_SHOWN;
  try {
    // A host without a Qt application of its own gets one for the life of the dialog, on a
    // platform that can start: Qt would end the host when none can.
    std::string platforms;
    std::array<char*, 4> argv{};
    int argc = 0;
    std::unique_ptr<QApplication> own;
    if (!QApplication::instance()) {
      platforms = connect_dialog::usable_qt_platforms();
      if (platforms.empty()) return QORV_DIALOG_NOT_SHOWN;
      static char name[] = "qorv";
      static char platform_option[] = "-platform";
      argv = {name, platform_option, platforms.data(), nullptr};
      argc = 3;
      own = std::make_unique<QApplication>(argc, argv.data());
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
      return QORV_DIALOG_NOT_SHOWN;  // a program without widgets cannot show a dialog
    }
    return show_dialog(*texts, *fields);
  } catch (...) {
    return QORV_DIALOG_NOT_SHOWN;
  }
}
