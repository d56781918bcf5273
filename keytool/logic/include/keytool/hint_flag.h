// The per-user flag of the project-file warning, under HKEY_CURRENT_USER
// "Software\Belmar\WarningHint".
#pragma once
#include <string>

namespace keytool {

// Whether the warning of that kind is to be shown; only kind "F" (any case) has a flag.
// A first call writes the flag as true.
bool HintEnabled(const std::string& kind);
// Stores whether the project-file warning comes again; false when the key cannot be opened.
bool StoreHintChoice(bool show_again);
// The warning text for a project that was created (is_new) or opened.
std::string ProjectFileHintText(const std::string& project_file, bool is_new);

}  // namespace keytool
