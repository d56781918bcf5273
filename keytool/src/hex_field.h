// Fields for 8 hexadecimal digits (key codes, passwords): letters turn to upper case as
// they are typed, and a typed character that is not a hexadecimal digit is dropped.
// Editing and navigation keys (Backspace, Delete, Tab, Enter, Esc, Ctrl+C, Ctrl+V) pass.
#pragma once

class QLineEdit;

namespace keytool {

void MakeHexField(QLineEdit* field);

}  // namespace keytool
