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

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddKey();
  void RandomCodes();
  void CodeChanged(QLineEdit* field, QWidget* next);
  void StoreKey(bool replace);
  void ShowDatabaseError();
  CustomKeyStore& keys_;
  UserPrompt& prompt_;
  std::optional<CustomKey> added_;
  bool in_change_ = false;

  QLineEdit* name_edit_;     // "请输入密匙名称："
  QLineEdit* code1_edit_;    // "请输入密匙码：" first code
  QLineEdit* code2_edit_;    //   second code
  QPushButton* add_button_;  // "添加"
};

}  // namespace keytool
