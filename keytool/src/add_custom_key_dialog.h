// The dialog that adds a custom key or replaces one of the same name.
#pragma once
#include <QDialog>
#include <optional>

#include "keytool/custom_key_store.h"

class QLineEdit;
class QPushButton;

namespace keytool {

class UserPrompt;

class AddCustomKeyDialog : public QDialog {
  Q_OBJECT
 public:
  AddCustomKeyDialog(CustomKeyStore& keys, UserPrompt& prompt, QWidget* parent = nullptr);

  // The key that was stored (added, or put in the place of one of the same name), if any.
  const std::optional<CustomKey>& AddedKey() const { return added_; }

  QLineEdit* nameEdit;        // name
  QLineEdit* code1Edit;       // first code
  QLineEdit* code2Edit;       // second code
  QPushButton* randomButton;  // 随机生成
  QPushButton* addButton;     // 添加
  QPushButton* closeButton;   // 关闭

 public slots:
  void Shown();
  void AddKey();
  void RandomCodes();
  void CloseDialog();
  void Code1Changed();
  void Code2Changed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CodeChanged(QLineEdit* field, QWidget* next);
  void StoreKey(bool replace);
  void ShowDatabaseError();
  CustomKeyStore& keys_;
  UserPrompt& prompt_;
  std::optional<CustomKey> added_;
  bool in_change_ = false;
};

}  // namespace keytool
