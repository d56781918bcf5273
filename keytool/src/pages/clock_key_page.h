// The page "设置时钟锁": the clock key's short ID, its two passwords (changed in the key and
// kept in SN_29.mdb) and the protected bytes 8 to 27.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "services.h"

class QAbstractButton;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace keytool {

class ClockKeyStore;
class SpinEdit;
struct PageContext;

class ClockKeyPage : public QWidget {
  Q_OBJECT
 public:
  // context: what the pages share (the key path that the key refresh keeps, the password
  // store).
  ClockKeyPage(PageContext& context, QWidget* parent);

  // The short ID shown is no longer the attached key's.
  void ForgetShortId();
  // Loads the stored passwords of the key into the current-password edits; with report, a
  // key without a row is reported and gets the factory value.
  void LoadStoredPasswords(bool report);

 private:
  // Reads the short ID; with report, a key that does not answer is reported.
  void ReadShortId(bool report);
  void SetReadPassword();
  void SetWritePassword();
  void RandomReadPassword();
  void RandomWritePassword();
  void ReadProtected();
  void WriteProtected();
  enum class Password { Read, Write };
  void BuildShortId(QGroupBox* outer, QVBoxLayout* layout);
  void BuildPasswords(QGroupBox* outer, QVBoxLayout* layout);
  void BuildProtectedMemory(QGroupBox* outer, QVBoxLayout* layout);
  void Wire();
  void ChangePassword(Password which);
  bool ShortId(std::uint32_t& id) const;

  KeytoolServices services_;
  ClockKeyStore& store_;
  const std::string& key_path_;
  QAbstractButton* short_id_button_;           // "时钟锁短ID号：": reads the short ID
  QLabel* short_id_label_;                     // the short ID, unsigned; empty when no suitable key answers
  QLineEdit* old_read_password_first_;         // "原读密码：" first half
  QLineEdit* old_read_password_second_;        //   second half
  QLineEdit* new_read_password_first_;         // "新读密码：" first half
  QLineEdit* new_read_password_second_;        //   second half
  QLineEdit* old_write_password_first_;        // "原写密码：" first half
  QLineEdit* old_write_password_second_;       //   second half
  QLineEdit* new_write_password_first_;        // "新写密码：" first half
  QLineEdit* new_write_password_second_;       //   second half
  QPushButton* load_read_password_button_;     // "获取" the stored passwords (read line)
  QPushButton* load_write_password_button_;    // "获取" the stored passwords (write line)
  QPushButton* random_read_password_button_;   // "随机" new read password
  QPushButton* random_write_password_button_;  // "随机" new write password
  QPushButton* set_read_password_button_;      // "设置" the read password
  QPushButton* set_write_password_button_;     // "设置" the write password
  SpinEdit* read_address_spin_;                // "读位置：" 8 to 27
  SpinEdit* read_count_spin_;                  // "数据量：" 1 to 20
  QLineEdit* read_data_edit_;                  // "数据：" the text read
  std::string protected_read_;                 // the bytes of the last read, which that text was shown of
  QPushButton* read_protected_button_;         // "读操作"
  SpinEdit* write_address_spin_;               // "写位置：" 8 to 27
  QLineEdit* write_data_edit_;                 // "写数据：" the text to write
  QPushButton* write_protected_button_;        // "写操作"
};

}  // namespace keytool
