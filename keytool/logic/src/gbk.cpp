#include "keytool/gbk.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace keytool {

std::string GbkToUtf8(std::string_view gbk) {
  QStringDecoder decoder("GBK");
  const QString text = decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
  return text.toStdString();
}

std::string Utf8ToGbk(std::string_view utf8) {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Default);
  const QByteArray bytes =
      encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  return bytes.toStdString();
}

}  // namespace keytool
