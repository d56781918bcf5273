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

std::string_view CutGbk(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t i = 0;
  while (i < max_bytes) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t width = (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    if (i + width > max_bytes) break;
    i += width;
  }
  return text.substr(0, i);
}

}  // namespace keytool
