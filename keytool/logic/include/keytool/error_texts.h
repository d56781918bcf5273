// Turning the shared result codes into the fixed texts that keytool shows.
#pragma once
#include <cstdint>
#include <string>

namespace keytool {

// Model name of the user keys that the no-key messages name.
inline constexpr const char* KeyModelName = "QV";

// The table's text for code, or the default text followed by the code (UTF-8).
std::string ErrorText(std::int32_t code);

// Texts of the files and databases that cannot be used (UTF-8).
std::string ReadFailureText(const std::string& path);    // cannot be opened or read
std::string CreateFailureText(const std::string& path);  // cannot be created
std::string DatabaseFailureText(const std::string& file);  // a database of the program folder
// Texts of the files that no viewer could show (UTF-8).
std::string HelpFailureText(const std::string& path);   // a help page
std::string NotesFailureText(const std::string& path);  // usage notes

}  // namespace keytool
