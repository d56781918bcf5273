// The data a drive returns for ATA IDENTIFY, and the serial text taken from it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keyaccess::identity {

inline constexpr std::size_t kIdentifyWordCount = 256;
using IdentifyWords = std::array<std::uint16_t, kIdentifyWordCount>;

inline constexpr std::size_t kSerialFirstWord = 10;
inline constexpr std::size_t kSerialLength = 20;  // words 10 to 19

// Words 10 to 19 as 20 characters, each word's high byte first, with trailing blanks cut
// to zero bytes (the first character always stays).
std::array<char, kSerialLength> drive_serial_text(const IdentifyWords& words);

// Bit 6 of word 0: the drive is not removable.
bool is_fixed_drive(const IdentifyWords& words);

// IDENTIFY-style words for a source that knows only a drive's serial text: the text,
// blank-padded and cut to 20 characters, in words 10 to 19, and the fixed-drive flag.
IdentifyWords identify_words_for_serial(std::string_view serial, bool fixed);

// Keeps the serial of the first drive whose text is accepted (its first or twentieth
// character is an ASCII letter or digit), as long as nothing was kept before.
class SerialCollector {
 public:
  // Applies the serial step to one drive; returns whether the drive is fixed.
  bool add_drive(const IdentifyWords& words);
  const std::string& serial() const { return serial_; }

 private:
  std::string serial_;
};

}  // namespace keyaccess::identity
