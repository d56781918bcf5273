/*
 * Carries out key search, identity and memory access for the Java methods. Every exchange with a
 * key runs inside KeyHold::hold, and its code then goes to the shared last error. The string
 * methods are loops over single-byte accesses with a hold for each byte, so another user of the
 * key can get in between two bytes.
 */
#include "key_methods.h"

#include <cstring>

#include "jbelmarex/key_finder.h"
#include "keycore/memory_strings.h"
#include "keycore/result_codes.h"
#include "module_state.h"

namespace jbelmarex {

namespace {

// Addresses travel as 16-bit signed values.
std::int16_t address16(std::int64_t address) { return std::int16_t(address); }

// The address is cut to 16 bits here, so 70000 reaches the key as 4464; callers that need a range
// check make it beforehand.
int read_one(std::uint8_t& value, std::int64_t address, const std::string& key_path) {
  return KeyHold::hold([&] { return KeyHold::commands().read_byte(value, address16(address), key_path.c_str()); });
}

int write_one(std::uint8_t value, std::int64_t address, const std::string& key_path) {
  return KeyHold::hold([&] { return KeyHold::commands().write_byte(value, address16(address), key_path.c_str()); });
}

}  // namespace

std::string find_port(int index) {
  std::string path;
  set_last_error(KeyHold::hold([&] {
    return find_port_by_index(keyaccess::user_key_identifiers(), index, path);
  }));
  return path;
}

namespace {

// One query yields both values. An identifier may be negative like a failure code, and the last
// error tells them apart.
int identity(const std::string& key_path, bool want_id) {
  std::int32_t id = 0, version = 0;
  const int rc = KeyHold::hold([&] { return KeyHold::commands().get_id_version(id, version, key_path.c_str()); });
  set_last_error(rc);
  if (rc != 0) return rc;
  return want_id ? id : version;
}

}  // namespace

int get_version(const std::string& key_path) { return identity(key_path, false); }
int get_id(const std::string& key_path) { return identity(key_path, true); }

std::int8_t read_byte(int address, const std::string& key_path) {
  std::uint8_t value = 0;
  const int rc = read_one(value, address, key_path);
  set_last_error(rc);
  return rc == 0 ? std::int8_t(value) : std::int8_t(rc);
}

int write_byte(int value, int address, const std::string& key_path) {
  const int rc = write_one(std::uint8_t(value), address, key_path);
  set_last_error(rc);
  return rc;
}

std::string read_string(int start, int length, const std::string& key_path) {
  // Added in 64 bits, so a start near the int maximum cannot wrap past the check. Start 490 with
  // length 5 ends at 495 and is allowed, its last byte being 494; length 6 is refused.
  const std::int64_t end = std::int64_t(start) + length;
  if (end > kStringMemoryEnd) {
    set_last_error(keyaccess::kStringOutOfRange);
    return {};
  }
  // LastError changes with each byte read; a range of no bytes leaves it as it was.
  std::string text;
  // A negative length gives an end below start, so nothing is read and the text is empty.
  for (std::int64_t address = start; address < end; ++address) {
    std::uint8_t value = 0;
    const int rc = read_one(value, address, key_path);
    set_last_error(rc);
    // The bytes gathered so far are dropped, so a caller never gets a partial text.
    if (rc != 0) return {};
    if (value != 0) text += char(value);
  }
  return text;
}

int write_string(const std::string& text, int start, const std::string& key_path) {
  const int length = int(std::strlen(text.c_str()));
  // The whole range is checked first, so a text that is too long writes nothing at all.
  if (std::int64_t(start) + length > kStringMemoryEnd) {
    set_last_error(keyaccess::kStringOutOfRange);
    return length;
  }
  const int rc = keyaccess::write_memory_string(
      [&](std::int16_t address, std::uint8_t value) { return write_one(value, address, key_path); },
      text.c_str(), address16(start));
  // Only negative results count as failures; others are recorded as 0.
  if (length > 0) set_last_error(rc < 0 ? rc : 0);  // an empty text writes no byte
  return length;
}

}  // namespace jbelmarex
