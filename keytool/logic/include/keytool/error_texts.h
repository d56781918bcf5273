// Turning the shared result codes into the fixed texts that keytool shows.
#pragma once
#include <cstdint>
#include <string>

namespace keytool {

// Model name of the user keys that the no-key messages name.
inline constexpr const char* KeyModelName = "QV";

// The table's text for code, or the default text followed by the code (UTF-8).
std::string ErrorText(std::int32_t code);

}  // namespace keytool
