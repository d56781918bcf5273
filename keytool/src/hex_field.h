// Fields for 8 hexadecimal digits (key codes, passwords): letters turn to upper case as
// they are typed, and a typed character that is not a hexadecimal digit is dropped, control
// characters too, but for Ctrl+C, Ctrl+V, Backspace and Enter. Keys that type nothing (Tab,
// Esc, Delete, the arrows) pass.
#pragma once

class QLineEdit;

namespace keytool {

void MakeHexField(QLineEdit* field);

}  // namespace keytool
