// The custom-key group that the generator page and the instruction-set page share: the
// key list, the chosen key's two codes, add, delete and backup.
#pragma once
#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

#include "services.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace keytool {

class CustomKeyStore;

class CustomKeyGroup : public QGroupBox {
  Q_OBJECT
 public:
  CustomKeyGroup(CustomKeyStore& store, const KeytoolServices& services, QWidget* parent);

  // The placeholder kNoKeyText and then names; no key chosen.
  void Fill(const std::vector<std::string>& names);
  // A button of the page beside the codes.
  void AddBesideCodes(QPushButton* button);
  // The page's button that needs a stored key: enabled while one is chosen and ready says so,
  // disabled when the list is filled.
  void SetDependentButton(QPushButton* button, std::function<bool()> ready);
  // Chooses the key named name, or else the one at index, and shows it as a choice does.
  void Choose(const QString& name, int index);
  QString ChosenName() const;  // as the list holds it, chosen or typed
  int ChosenIndex() const;
  std::string Code1() const;
  std::string Code2() const;

 signals:
  // A name was chosen or typed (after keysChanged when it is not stored).
  void keyChosen();
  // Keys were added, replaced or deleted, or a name that is not stored was chosen (or its
  // lookup failed, which has been reported): the key lists are to be loaded again.
  void keysChanged();

 private:
  enum class Choice { None, Stored, Unknown };
  void BuildControls();
  void KeyTextChanged();
  Choice ShowChosenKey();
  void DeleteChosenKey();
  void AddKey();
  void BackupKeys();
  void ShowNoKey();

  CustomKeyStore& store_;
  KeytoolServices services_;
  QGridLayout* grid_;
  QComboBox* list_;      // the stored keys' names after the placeholder; text can be typed
  QLineEdit* code1_;     // the chosen key's first code, read-only
  QLineEdit* code2_;     // its second code, read-only
  QPushButton* add_;     // "添加密匙…"
  QPushButton* remove_;  // "删除密匙", enabled while a stored key is chosen
  QPushButton* backup_;  // "备份密匙…"
  QPushButton* dependent_ = nullptr;
  std::function<bool()> dependent_ready_;
};

}  // namespace keytool
