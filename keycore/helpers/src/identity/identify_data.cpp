/*
 * Converts between serial text and identify words, and picks one serial from several drives.
 * identify_words_for_serial builds words that drive_serial_text can read back, so a serial found
 * by other means takes the same path through SerialCollector.
 */
#include "keycore/identity/identify_data.h"

#include <algorithm>

namespace keyaccess::identity {
namespace {

bool is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::array<char, kSerialLength> drive_serial_text(const IdentifyWords& words) {
  std::array<char, kSerialLength> text{};
  for (std::size_t i = 0; i < kSerialLength / 2; ++i) {
    const std::uint16_t w = words[kSerialFirstWord + i];
    text[2 * i] = static_cast<char>(w >> 8);
    text[2 * i + 1] = static_cast<char>(w & 0xFF);
  }
  // The loop stops before index 0, so a blank field becomes one space and not empty text.
  for (std::size_t i = kSerialLength - 1; i > 0 && text[i] == ' '; --i) text[i] = '\0';
  return text;
}

bool is_fixed_drive(const IdentifyWords& words) { return (words[0] & 0x0040) != 0; }

IdentifyWords identify_words_for_serial(std::string_view serial, bool fixed) {
  IdentifyWords words{};
  words[0] = fixed ? 0x0040 : 0x0080;  // bit 7: removable media
  std::array<char, kSerialLength> text;
  text.fill(' ');
  std::copy_n(serial.begin(), std::min(serial.size(), kSerialLength), text.begin());
  for (std::size_t i = 0; i < kSerialLength / 2; ++i) {
    words[kSerialFirstWord + i] = static_cast<std::uint16_t>((static_cast<std::uint8_t>(text[2 * i]) << 8) |
                                                             static_cast<std::uint8_t>(text[2 * i + 1]));
  }
  return words;
}

bool SerialCollector::add_drive(const IdentifyWords& words) {
  const auto text = drive_serial_text(words);
  // The first acceptable serial stays. The last character is tested too, for serials set to the
  // right of the field behind blanks.
  if (serial_.empty() && (is_ascii_alnum(text.front()) || is_ascii_alnum(text.back()))) {
    serial_.assign(text.data(), std::find(text.begin(), text.end(), '\0'));
  }
  // This tells the kind of drive, not whether its serial was taken.
  return is_fixed_drive(words);
}

}  // namespace keyaccess::identity
