/*
 * Checks how disk and volume identity become texts: the serial field of one drive's identify
 * words, the hard drive id, the volume id and the 16-byte uid. Apart from the first test, which
 * packs the words by hand, the cases fill a FakeDiskIdentitySource and call the function under
 * test on it. Together they fix the order of fallback: a usable drive serial comes first, then the
 * serial page, and for the uid the volume serial last.
 */
#include "keycore/identity/disk_identity.h"

#include <gtest/gtest.h>

#include "fake_disk_identity_source.h"

namespace keyaccess::identity {
namespace {

using testing::drive;
using testing::FakeDiskIdentitySource;

TEST(DriveSerialTextTest, TakesHighByteFirstAndCutsTrailingBlanks) {
  IdentifyWords words{};
  // Each word carries two characters, the first in its high byte, and words 10 to 19 make up the
  // 20-character field.
  words[10] = ('A' << 8) | 'B';
  words[11] = ('C' << 8) | ' ';
  // 0x2020 is two blanks. With the low byte of word 11 that makes 17 trailing blanks, at positions
  // 3 to 19, all of which must turn into zeros.
  for (int i = 12; i < 20; ++i) words[i] = 0x2020;
  const auto text = drive_serial_text(words);
  EXPECT_EQ(std::string(text.data(), 3), "ABC");
  EXPECT_EQ(text[3], '\0');
  EXPECT_EQ(text[19], '\0');

  for (int i = 10; i < 20; ++i) words[i] = 0x2020;
  EXPECT_EQ(drive_serial_text(words)[0], ' ');  // the first character always stays
}

TEST(HardDriveIdTest, LeadingBlanksAreRemovedTrailingNeverReturned) {
  FakeDiskIdentitySource source;
  source.drives = {drive("     WD-WCC4N1234567", true)};
  const auto id = hard_drive_id(source);
  EXPECT_TRUE(id.found);
  EXPECT_EQ(id.text, "WD-WCC4N1234567");

  source.drives = {drive("S3Z9NB0K123456", true)};
  EXPECT_EQ(hard_drive_id(source).text, "S3Z9NB0K123456");
}

TEST(HardDriveIdTest, TextWithoutLetterOrDigitAtEitherEndIsSkipped) {
  FakeDiskIdentitySource source;
  // Letters and digits inside do not help: both ends are hyphens, in the second text even after
  // its blanks are removed. Neither of these drives is fixed, so the probe goes on to GOOD1.
  source.drives = {drive("-12345678-", false), drive("  -Z9-", false), drive("GOOD1", true)};
  const auto id = hard_drive_id(source);
  EXPECT_TRUE(id.found);
  EXPECT_EQ(id.text, "GOOD1");
}

TEST(HardDriveIdTest, RemovableDriveBeforeTheFirstFixedOneSuppliesTheSerial) {
  FakeDiskIdentitySource source;
  // The first usable serial is kept while the probe goes on, so FIXED0001 ends the search without
  // replacing it.
  source.drives = {drive("USBSTICK01", false), drive("FIXED0001", true), drive("AFTER0001", true)};
  const auto id = hard_drive_id(source);
  EXPECT_TRUE(id.found);
  EXPECT_EQ(id.text, "USBSTICK01");
  EXPECT_EQ(source.drives_probed, 2);  // probing stops at the first fixed drive
}

TEST(HardDriveIdTest, RemovableDrivesAloneStillGiveTheirSerial) {
  FakeDiskIdentitySource source;
  source.drives = {drive("USBSTICK01", false), drive("USBSTICK02", false)};
  const auto id = hard_drive_id(source);
  EXPECT_TRUE(id.found);
  EXPECT_EQ(id.text, "USBSTICK01");
}

TEST(HardDriveIdTest, SerialStartingAtOrAbove0x80GivesWayToTheSerialPage) {
  FakeDiskIdentitySource source;
  // The drive is fixed and its field is full, yet the id has to come from the page. The hex escape
  // ends before S, which is not a hex digit.
  source.drives = {drive("\x85SERIAL0000000000001", true)};
  source.set_page_text(" PAGE-SERIAL");
  const auto id = hard_drive_id(source);
  EXPECT_TRUE(id.found);
  EXPECT_EQ(id.text, " PAGE-SERIAL");  // the page's text is taken as it stands
}

TEST(HardDriveIdTest, NoDiskSerial) {
  FakeDiskIdentitySource source;  // no drives, no page
  auto id = hard_drive_id(source);
  EXPECT_FALSE(id.found);
  EXPECT_EQ(id.text, "");

  source.set_page_text("\xb0\xa1 non-ASCII");
  // The text is not emptied when found is false, so a caller has to test found before using it.
  id = hard_drive_id(source);
  EXPECT_FALSE(id.found);
  EXPECT_EQ(id.text, "\xb0\xa1 non-ASCII");  // what the page left
}

TEST(HardDriveIdTest, SerialPageLengthIsBoundedByThePage) {
  FakeDiskIdentitySource source;
  // Bytes 2 and 3 hold the length, high byte first. It claims 255 here but four bytes follow, so
  // the read must end with the vector; the text ends at the zero, which drops 'C'.
  source.page = std::vector<std::uint8_t>{0x00, 0x80, 0x00, 0xFF, 'A', 'B', 0, 'C'};
  EXPECT_EQ(hard_drive_id(source).text, "AB");
  // Now the length is the tighter bound: 3 of the 4 characters count.
  source.page = std::vector<std::uint8_t>{0x00, 0x80, 0x00, 0x03, 'X', 'Y', 'Z', 'W'};
  EXPECT_EQ(hard_drive_id(source).text, "XYZ");
  // Two bytes are less than the four-byte header, so there is no length to read.
  source.page = std::vector<std::uint8_t>{0x00, 0x80};
  EXPECT_FALSE(hard_drive_id(source).found);
}

TEST(LogicIdTest, LowerCaseHexWithoutLeadingZeros) {
  FakeDiskIdentitySource source;
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0"}, {0xABC, "abc"}, {0x0012ABCD, "12abcd"}, {0xFFFFFFFF, "ffffffff"}};
  for (const auto& [serial, text] : cases) {
    source.volume = serial;
    EXPECT_EQ(logic_id(source), std::optional<std::string>(text));
  }
  // A missing volume serial stays distinct from serial 0, which gives "0".
  source.volume.reset();
  EXPECT_EQ(logic_id(source), std::nullopt);
}

TEST(UidTest, FirstSixteenCharactersOfATwentyCharacterDiskSerial) {
  FakeDiskIdentitySource source;
  source.drives = {drive("ABCDEFGHIJKLMNOPQRST", true)};
  source.volume = 0x1234ABCD;
  const auto id = uid(source);
  ASSERT_TRUE(id);
  // All 16 bytes are text and no terminator follows, so the comparison needs the explicit size.
  EXPECT_EQ(std::string(id->data(), id->size()), "ABCDEFGHIJKLMNOP");
}

TEST(UidTest, VolumeSerialPaddedWithZerosWithoutDiskSerial) {
  FakeDiskIdentitySource source;
  source.volume = 0x1234ABCD;
  const auto id = uid(source);
  ASSERT_TRUE(id);
  EXPECT_EQ(std::string(id->data(), id->size()), std::string("1234abcd\0\0\0\0\0\0\0\0", 16));
}

TEST(UidTest, NothingWithoutDiskAndVolumeSerial) {
  FakeDiskIdentitySource source;
  // The page leaves text behind but does not count as found, so that text must not reach the uid.
  source.set_page_text("\x90junk");
  EXPECT_EQ(uid(source), std::nullopt);
}

}  // namespace
}  // namespace keyaccess::identity
