/*
 * Takes the serial text out of a unit serial page, from behind the four-byte header up to the
 * first zero byte.
 */
#include "keycore/identity/unit_serial_page.h"

#include <algorithm>

namespace keyaccess::identity {
namespace {

constexpr std::size_t kPageLengthByte = 3;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kMaxTextLength = 255;

}  // namespace

std::string unit_serial_page_text(std::span<const std::uint8_t> page) {
  if (page.size() <= kHeaderSize) return {};
  // A page of 20 bytes that claims 40 of text yields 16.
  const std::size_t length = std::min({std::size_t{page[kPageLengthByte]}, page.size() - kHeaderSize, kMaxTextLength});
  const auto text = page.subspan(kHeaderSize, length);
  return std::string(text.begin(), std::find(text.begin(), text.end(), 0));
}

}  // namespace keyaccess::identity
