// A program folder whose ToolConfig.ini lists the COM server library for registration,
// where the library lies (its own folder being the system folder), as an installation of
// keytool registers it at start.
#pragma once
#include <string>

namespace keytool::testing {

// The ToolConfig.ini text that lists the library at `library` (an existing file).
std::string ServerLibraryListIni(const std::string& library);

// Writes that ToolConfig.ini into app_dir (with or without a trailing "/").
void WriteServerLibraryList(const std::string& app_dir, const std::string& library);

}  // namespace keytool::testing
