// Results that the instruction-set dialogs leave in the main window.
#pragma once
#include <QString>

namespace keytool {

struct EditSetResults {
  bool FEditSetAccepted = false;
  QString FEditSetName;         // as typed
  QString FEditSetRemark;
  QString FEditSetExpressions;  // the set's InstructionText
};

struct AddSetResults {
  bool FAddSetAccepted = false;
  QString FAddSetName;
  QString FAddSetRemark;
};

}  // namespace keytool
