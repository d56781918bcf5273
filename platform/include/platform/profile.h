// Profile (ini) files with the Windows private-profile semantics: section and key names
// without case, values trimmed, defaults, writes that keep the rest of the file, outputs
// cut to the buffer size. Files are GBK text, handled as bytes.
//
// Reading: a section is "[name]"; an entry "key=value" (blanks around both trimmed, one
// pair of surrounding quotes, " or ', dropped from the value); lines starting with ';'
// are comments; entries before the first section belong to none. With duplicate sections
// or keys the first one counts.
// Writing: only the changed lines are touched, everything else stays byte for byte; a
// new key goes after the last non-blank line of its section, a new section at the end of
// the file; new lines take the file's line ending (CRLF or LF; LF for a new file). The
// file is replaced atomically. Thread-safe; concurrent writers of one file (threads or
// processes) are serialised by a lock on the file. Nothing throws.
#pragma once
#include <cstddef>
#include <string>

namespace platform::profile {

// Value of [section] key, or def (NULL: ""; trailing blanks dropped). Returns the number
// of characters copied into buffer (without the terminator), cut to size - 1 as
// GetPrivateProfileString does.
// A null key lists the section's keys, a null section lists the file's sections: each
// name is followed by a zero and the list by one more; when the list does not fit, it is
// cut to size - 2 characters followed by two zeros and size - 2 is returned.
// A null buffer or a size of 0 copies nothing and returns 0.
std::size_t get_string(const char* section, const char* key, const char* def, char* buffer,
                       std::size_t size, const std::string& file);
std::string get_string(const std::string& section, const std::string& key, const std::string& def,
                       const std::string& file);
// Leading decimal digits of the value (after blanks, with an optional sign; clamped to
// the range of int), else def.
int get_int(const std::string& section, const std::string& key, int def, const std::string& file);
// Writes or replaces [section] key=value; a null value removes the key, a null key the
// section (every occurrence; removing what is not there succeeds without touching the
// file). Creates the file when needed. Returns false when the file cannot be written, or
// when a name or the value would break the file's lines (a line break anywhere, '=' in
// the key, a key starting with '[' or ';'). A null section only succeeds with a null key
// and value (nothing is cached, so there is nothing to flush).
bool write_string(const char* section, const char* key, const char* value, const std::string& file);

}  // namespace platform::profile
