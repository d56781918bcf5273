// The dialog that adds a custom key or replaces one of the same name.
#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace keytool {

class CustomKeyStore;
class UserPrompt;

class TFormAddCusKey : public QDialog {
  Q_OBJECT
 public:
  // reload refills the main window's key lists after a change.
  TFormAddCusKey(CustomKeyStore& keys, UserPrompt& prompt, std::function<void()> reload,
                 QWidget* parent = nullptr);

  QLineEdit* Edit1;  // name
  QLineEdit* Edit2;  // first code
  QLineEdit* Edit3;  // second code
  QPushButton* BitBtn3;  // 随机生成
  QPushButton* BitBtn1;  // 添加
  QPushButton* BitBtn2;  // 关闭

 public slots:
  void FormShow();
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn2Click();
  void Edit2Change();
  void Edit3Change();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CodeChanged(QLineEdit* field, QWidget* next);
  void StoreKey(bool replace);
  void ShowDatabaseError();
  CustomKeyStore& keys_;
  UserPrompt& prompt_;
  std::function<void()> reload_;
  bool in_change_ = false;
};

}  // namespace keytool
