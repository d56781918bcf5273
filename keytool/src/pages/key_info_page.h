// The page "写入加密锁": what the attached keys are, and text in the user key's memory.
#pragma once
#include <QWidget>
#include <string>

#include "services.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace keytool {

class MasterKeyControl;
class SpinEdit;

class KeyInfoPage : public QWidget {
  Q_OBJECT
 public:
  // key_path: keytool's one KeyPath, which the key refresh keeps.
  KeyInfoPage(const KeytoolServices& services, const std::string& key_path, QWidget* parent);
  // The master-key control, once the main window has created it.
  void AttachMasterKey(MasterKeyControl* master) { master_ = master; }

  QLabel* Label27;  // after "主锁ID：": the master key's ID
  QLabel* Label29;  // after "主锁版本：": "17"
  QLabel* Label47;  // after "用户锁ID：": the user key's ID, unsigned
  QLabel* Label49;  // after "用户锁版本：": "16" or "32"
  QLabel* Label6;   // after "加密锁型号：": the model name of the key's version
  QLabel* Label78;  // after "时钟锁：": "带时钟锁" or "非时钟锁"
  QLabel* Label18;  // after "E型存储器：": "E型" or "无效"
  SpinEdit* SpinEdit2;     // "起始位置：" 31 to 511
  SpinEdit* SpinEdit3;     // "读取数据量：" 1 to 512
  QLineEdit* Edit15;       // "已读取或待写入数据：" the text read, or to write
  QPushButton* BitBtn12;   // "读操作"
  QPushButton* BitBtn20;   // "写操作"

  // Fills the key information panel.
  void ShowKeyInfo();
  void ReadMemory();
  void WriteMemory();

 private:
  int StartAddress();
  KeytoolServices services_;
  const std::string& key_path_;
  MasterKeyControl* master_ = nullptr;
};

}  // namespace keytool
