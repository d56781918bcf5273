// The page "写入加密锁": what the attached keys are, and text in the user key's memory.
#pragma once
#include <QWidget>
#include <string>

#include "services.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace keytool {

class SpinEdit;
struct PageContext;

class KeyInfoPage : public QWidget {
  Q_OBJECT
 public:
  // context: what the pages share (the key path that the key refresh keeps, the master-key
  // control).
  KeyInfoPage(PageContext& context, QWidget* parent);

  // Fills the key information panel.
  void ShowKeyInfo();

 private:
  void ReadMemory();
  void WriteMemory();
  void BuildInfo(QVBoxLayout* layout);
  void BuildMemory(QVBoxLayout* layout);
  int StartAddress();

  PageContext& context_;
  KeytoolServices services_;
  QLabel* master_id_label_;           // after "主锁ID：": the master key's ID
  QLabel* master_version_label_;      // after "主锁版本：": "17"
  QLabel* user_id_label_;             // after "用户锁ID：": the user key's ID, unsigned
  QLabel* user_version_label_;        // after "用户锁版本：": "16" or "32"
  QLabel* model_label_;               // after "加密锁型号：": the model name of the key's version
  QLabel* clock_label_;               // after "时钟锁：": "带时钟锁" or "非时钟锁"
  QLabel* memory_test_label_;         // after "E型存储器：": "E型" or "无效"
  SpinEdit* start_address_spin_;      // "起始位置：" 31 to 511
  SpinEdit* byte_count_spin_;         // "读取数据量：" 1 to 512
  QLineEdit* memory_text_edit_;       // "已读取或待写入数据：" the text read, or to write
  std::string memory_read_;           // the bytes of the last read, which the text was shown of
  QPushButton* read_memory_button_;   // "读操作"
  QPushButton* write_memory_button_;  // "写操作"
};

}  // namespace keytool
