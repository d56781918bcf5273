// Profile (ini) files with the Windows private-profile semantics: section and key names
// without case, values trimmed, defaults, writes that keep the rest of the file, outputs
// cut to the buffer size. Files are GBK text.
#pragma once
#include <cstddef>
#include <string>

namespace platform::profile {

// Value of [section] key, or def. Returns the number of characters copied into buffer
// (without the terminator), cut to size - 1 as GetPrivateProfileString does.
std::size_t get_string(const char* section, const char* key, const char* def, char* buffer,
                       std::size_t size, const std::string& file);
std::string get_string(const std::string& section, const std::string& key, const std::string& def,
                       const std::string& file);
// Leading decimal digits of the value (with sign), else def.
int get_int(const std::string& section, const std::string& key, int def, const std::string& file);
// Writes or replaces [section] key=value; a null value removes the key, a null key the
// section. Creates the file when needed. Returns false when the file cannot be written.
bool write_string(const char* section, const char* key, const char* value, const std::string& file);

}  // namespace platform::profile
