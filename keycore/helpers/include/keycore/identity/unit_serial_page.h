// The serial text of a unit serial number page (vital product data page 0x80).
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace keyaccess::identity {

// The page-length count (byte 3) of bytes from byte 4 on, as far as the page goes, at most
// 255, and cut at the first zero byte. Blanks are kept.
std::string unit_serial_page_text(std::span<const std::uint8_t> page);

}  // namespace keyaccess::identity
