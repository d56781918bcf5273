// Finding keys, their identity and their memory, for the Java methods. Texts are GBK; each
// method records its code for get_LastError.
#pragma once
#include <cstdint>
#include <string>

namespace jbelmarex {

// The string methods reach memory bytes up to 494: their range ends before this address.
inline constexpr int kStringMemoryEnd = 495;

// The path of the index-th user key, or the empty text.
std::string find_port(int index);
// The version byte or the identifier, or the code of the failure.
int get_version(const std::string& key_path);
int get_id(const std::string& key_path);
// The byte, or the code of the failure as a byte.
std::int8_t read_byte(int address, const std::string& key_path);
int write_byte(int value, int address, const std::string& key_path);
// Memory bytes start to start + length - 1 without their zero bytes; empty on failure.
// get_LastError changes only with a byte read or written, or with a range refused (-47).
std::string read_string(int start, int length, const std::string& key_path);
// The text's bytes up to its first zero byte from start on, one hold per byte. Returns the
// number of those bytes in every case, since callers add it to an address; the outcome is
// in get_LastError.
int write_string(const std::string& text, int start, const std::string& key_path);

}  // namespace jbelmarex
