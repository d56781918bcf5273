// The page "设置时钟锁": the clock key's short ID, its two passwords (changed in the key and
// kept in SN_29.mdb) and the protected bytes 8 to 27.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "services.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace keytool {

class ClockKeyStore;
class SpinEdit;

class ClockKeyPage : public QWidget {
  Q_OBJECT
 public:
  // key_path: keytool's one KeyPath, which the key refresh keeps.
  ClockKeyPage(ClockKeyStore& store, const KeytoolServices& services, const std::string& key_path,
               QWidget* parent);

  QAbstractButton* SpeedButton4;  // "时钟锁短ID号：": reads the short ID
  QLabel* Label65;                // the short ID, unsigned; empty when no suitable key answers
  QLineEdit* Edit28;              // "原读密码：" first half
  QLineEdit* Edit29;              //   second half
  QLineEdit* Edit30;              // "新读密码：" first half
  QLineEdit* Edit31;              //   second half
  QLineEdit* Edit32;              // "原写密码：" first half
  QLineEdit* Edit33;              //   second half
  QLineEdit* Edit34;              // "新写密码：" first half
  QLineEdit* Edit35;              //   second half
  QPushButton* BitBtn35;          // "获取" the stored passwords (read line)
  QPushButton* BitBtn36;          // "获取" the stored passwords (write line)
  QPushButton* BitBtn37;          // "随机" new read password
  QPushButton* BitBtn38;          // "随机" new write password
  QPushButton* BitBtn28;          // "设置" the read password
  QPushButton* BitBtn29;          // "设置" the write password
  SpinEdit* SpinEdit7;            // "读位置：" 8 to 27
  SpinEdit* SpinEdit8;            // "数据量：" 1 to 20
  QLineEdit* Edit40;              // "数据：" the text read
  QPushButton* BitBtn39;          // "读操作"
  SpinEdit* SpinEdit9;            // "写位置：" 8 to 27
  QLineEdit* Edit41;              // "写数据：" the text to write
  QPushButton* BitBtn40;          // "写操作"

  // Reads the short ID into Label65; with report, a key that does not answer is reported.
  void ReadShortId(bool report);
  // Loads the stored passwords of the key into the current-password edits; with report, a
  // key without a row is reported and gets the factory value.
  void LoadStoredPasswords(bool report);
  void SetReadPassword();
  void SetWritePassword();
  void RandomReadPassword();
  void RandomWritePassword();
  void ReadProtected();
  void WriteProtected();

 private:
  enum class Password { Read, Write };
  void ChangePassword(Password which);
  bool ShortId(std::uint32_t& id) const;
  KeytoolServices services_;
  ClockKeyStore& store_;
  const std::string& key_path_;
};

}  // namespace keytool
