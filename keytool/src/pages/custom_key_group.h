// The custom-key group that the generator page and the instruction-set page share: the
// key list, the chosen key's two codes, add, delete and backup.
#pragma once
#include <QGroupBox>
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
  // The object names of the group's controls on its page.
  struct Names {
    const char* list;
    const char* code1;
    const char* code2;
    const char* add;
    const char* remove;
    const char* backup;
  };
  CustomKeyGroup(const Names& names, CustomKeyStore& store, const KeytoolServices& services,
                 QWidget* parent);

  QComboBox* List;       // the stored keys' names after the placeholder; text can be typed
  QLineEdit* Code1;      // the chosen key's first code, read-only
  QLineEdit* Code2;      // its second code, read-only
  QPushButton* Add;      // "添加密匙…"
  QPushButton* Remove;   // "删除密匙", enabled while a stored key is chosen
  QPushButton* Backup;   // "备份密匙…"
  QGridLayout* Grid;     // the page may add its own button beside the codes

  static QString Placeholder();  // "<未选择密匙名称>"
  // Hands the group's controls to the page under the page's own names.
  void Expose(QComboBox*& list, QLineEdit*& code1, QLineEdit*& code2, QPushButton*& add,
              QPushButton*& remove, QPushButton*& backup) const;

  // The placeholder and then names; no key chosen.
  void Fill(const std::vector<std::string>& names);
  enum class Choice { None, Stored, Unknown };
  // Shows the codes of the key whose name the list holds. Unknown: the name is not stored
  // (or the lookup failed, which has been reported); the caller reloads the lists.
  Choice ShowChosenKey();
  // Deletes the key whose name the list holds, after two questions; true when the stored
  // keys changed (the caller reloads the lists).
  bool DeleteChosenKey();
  // The add dialog; reload refills the lists after a change.
  void AddKey(const std::function<void()>& reload);
  // Copies the key database to a file the user names.
  void BackupKeys();

 private:
  void ShowNoKey();
  CustomKeyStore& store_;
  KeytoolServices services_;
};

}  // namespace keytool
