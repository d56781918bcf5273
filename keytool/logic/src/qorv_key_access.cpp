/*
 * Forwards each call to the C function of the same name in qorv_ex.h and hands its result code
 * back unchanged. The leading :: is needed, since without it the name would find the member
 * itself. Strings go down as NUL-terminated pointers, so a text holding a NUL ends there for the
 * library. Nothing is kept between calls, and other results come back through the caller's
 * references and buffers.
 */
#include "keytool/qorv_key_access.h"

#include <qorv_ex.h>

namespace keytool {

std::int32_t QorvKeyAccess::FindPort(std::int32_t index, std::string& path) {
  char buffer[kKeyPathSize] = {};
  const int result = ::FindPort(index, buffer);
  // Ends the text at the last byte, in case the call filled the whole buffer; the assignment below
  // reads up to a NUL.
  buffer[kKeyPathSize - 1] = '\0';
  // Any result but 0 empties path, so that one left from an earlier call is not taken for this
  // port's.
  path = result == 0 ? buffer : "";
  return result;
}

std::int32_t QorvKeyAccess::GetIDVersion(std::int32_t& id, std::int32_t& version) {
  return ::GetIDVersion(&id, &version);
}

std::int32_t QorvKeyAccess::GetIDVersionEx(std::int32_t& id, std::int32_t& version, const std::string& path) {
  return ::GetIDVersionEx(&id, &version, path.c_str());
}

std::int32_t QorvKeyAccess::GetVersion_2(std::int32_t& type, const std::string& path) {
  return ::GetVersion_2(&type, path.c_str());
}

std::int32_t QorvKeyAccess::BReadEx(std::int32_t address, std::uint8_t& value, const std::string& path) {
  return ::BReadEx(address, &value, path.c_str());
}

// The value comes before the address here, while BReadEx takes the address first.
std::int32_t QorvKeyAccess::BWriteEx(std::int32_t value, std::int32_t address, const std::string& path) {
  return ::BWriteEx(value, address, path.c_str());
}

// No range is checked here: the caller must give an out with room for count bytes.
std::int32_t QorvKeyAccess::NT_BReadEx(std::uint8_t* out, std::int32_t start, std::int32_t count,
                                       const std::string& h1, const std::string& h2, const std::string& path) {
  return ::NT_BReadEx(out, start, count, h1.c_str(), h2.c_str(), path.c_str());
}

std::int32_t QorvKeyAccess::NT_BWriteEx(const std::uint8_t* data, std::int32_t start, std::int32_t length,
                                        const std::string& h1, const std::string& h2, const std::string& path) {
  return ::NT_BWriteEx(data, start, length, h1.c_str(), h2.c_str(), path.c_str());
}

std::int32_t QorvKeyAccess::SetReadPassword(const std::string& old1, const std::string& old2,
                                            const std::string& new1, const std::string& new2,
                                            const std::string& path) {
  return ::SetReadPassword(old1.c_str(), old2.c_str(), new1.c_str(), new2.c_str(), path.c_str());
}

std::int32_t QorvKeyAccess::SetWritePassword(const std::string& old1, const std::string& old2,
                                             const std::string& new1, const std::string& new2,
                                             const std::string& path) {
  return ::SetWritePassword(old1.c_str(), old2.c_str(), new1.c_str(), new2.c_str(), path.c_str());
}

std::int32_t QorvKeyAccess::e_Ini(const std::string& path) { return ::e_Ini(path.c_str()); }

// The four registers go down as separate pointers into the caller's array, so whatever the library
// writes to them lands there directly.
std::int32_t QorvKeyAccess::Cal_2(const std::string& file, std::int32_t position, std::int32_t length,
                                  KeyRegisters& registers, const std::string& path, std::int32_t max_blocks) {
  return ::Cal_2(file.c_str(), position, length, &registers[0], &registers[1], &registers[2], &registers[3],
                 path.c_str(), max_blocks);
}

}  // namespace keytool
