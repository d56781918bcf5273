/*
 * Pins down the bytes of a project file and the operations on it. The file is a plain run of
 * records of fixed size, each made of six texts with a length byte in front, so a record's place
 * follows from its index alone. The record tests encode and decode in memory; the file tests
 * write, read, append and replace in a scratch folder, where a piece shorter than a record at the
 * end does not count. The last tests cover how the names of the project and compiled files are
 * derived and how both are created.
 */
#include "keytool/project_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "keytool/gbk.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// Name and remark are GBK, so the round trips also carry bytes outside ASCII.
InstructionSetRecord Sample() {
  return {Utf8ToGbk("求和"), "a=b+c,d=5", "16", "32", Utf8ToGbk("于2024-01-01 备注"), "t"};
}

TEST(ProjectRecord, HasTheFieldsAtTheirOffsets) {
  const auto bytes = EncodeRecord({"ab", "a=b", "0", "16", "r", "f"});
  // Each text takes its length byte plus its room: 1+255, 1+255, 1+10, 1+10, 1+255 and 1+1 make
  // 792. The offsets below are the running sums 0, 256, 512, 523, 534 and 790.
  EXPECT_EQ(bytes.size(), 792u);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 'a');
  EXPECT_EQ(bytes[3], 0);  // after the text: zeros
  EXPECT_EQ(bytes[256], 3);
  EXPECT_EQ(bytes[257], 'a');
  EXPECT_EQ(bytes[512], 1);
  EXPECT_EQ(bytes[513], '0');
  EXPECT_EQ(bytes[523], 2);
  EXPECT_EQ(bytes[524], '1');
  EXPECT_EQ(bytes[534], 1);
  EXPECT_EQ(bytes[535], 'r');
  EXPECT_EQ(bytes[790], 1);
  EXPECT_EQ(bytes[791], 'f');
}

TEST(ProjectRecord, RoundTrips) {
  const InstructionSetRecord record = Sample();
  EXPECT_EQ(DecodeRecord(EncodeRecord(record).data()), record);
  const InstructionSetRecord empty{};
  EXPECT_EQ(DecodeRecord(EncodeRecord(empty).data()), empty);
}

TEST(ProjectRecord, CutsLongTextsToTheirRoom) {
  InstructionSetRecord record;
  record.name = std::string(300, 'n');
  record.expressions = std::string(400, 'e');
  // Fourteen characters for a room of ten: the end is dropped and no error is raised.
  record.position = "12345678901234";
  record.flag = "tf";
  const InstructionSetRecord back = DecodeRecord(EncodeRecord(record).data());
  EXPECT_EQ(back.name, std::string(255, 'n'));
  EXPECT_EQ(back.expressions, std::string(255, 'e'));
  EXPECT_EQ(back.position, "1234567890");
  EXPECT_EQ(back.flag, "t");
}

TEST(ProjectRecord, NeverSplitsADoubleByteCharacter) {
  // 'x' then 127 two-byte characters: 255 bytes fit exactly; with one more leading byte
  // the last character no longer fits and goes whole.
  std::string chars;
  for (int i = 0; i < 127; ++i) chars += Utf8ToGbk("名");
  ASSERT_EQ(chars.size(), 254u);
  EXPECT_EQ(DecodeRecord(EncodeRecord({"x" + chars, "", "", "", "", ""}).data()).name, "x" + chars);
  const std::string cut = DecodeRecord(EncodeRecord({"xy" + chars, "", "", "", "", ""}).data()).name;
  EXPECT_EQ(cut.size(), 254u);
  // The name has 2 + 254 = 256 bytes, one more than the room. A cut at 255 would keep half of the
  // last character, so the cut falls at 254: "xy" and 126 whole characters.
  EXPECT_EQ(cut, "xy" + chars.substr(0, 252));
  // U+FFFD starts with EF in UTF-8, while 名 is E5 90 8D, so an EF could come only from a broken
  // character.
  EXPECT_EQ(GbkToUtf8(cut).find('\xef'), std::string::npos);  // no replacement character
}

TEST(ProjectRecord, ClampsLengthBytesBeyondTheirField) {
  std::array<std::uint8_t, kRecordSize> bytes{};
  // With 'z' everywhere, a length that is not clamped shows up as a longer text: the position
  // would come back with 200 characters instead of 10.
  bytes.fill('z');
  bytes[0] = 255;
  bytes[256] = 255;
  bytes[512] = 200;  // room 10
  bytes[523] = 11;   // room 10
  bytes[534] = 255;
  // The flag's single byte is the last of the record, so trusting 255 here would read past the end
  // of the array.
  bytes[790] = 255;  // room 1
  const InstructionSetRecord record = DecodeRecord(bytes.data());
  EXPECT_EQ(record.name.size(), 255u);
  EXPECT_EQ(record.position, std::string(10, 'z'));
  EXPECT_EQ(record.length, std::string(10, 'z'));
  EXPECT_EQ(record.remark.size(), 255u);
  EXPECT_EQ(record.flag, "z");
}

TEST(ProjectFile, WritesAndReadsRecordsInOrder) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("demo.zpr");
  std::vector<InstructionSetRecord> records = {Sample(), {"b", "a=1", "", "", "", "f"}};
  ASSERT_TRUE(WriteProjectFile(path, records));
  EXPECT_EQ(dir.read_file("demo.zpr").size(), 2 * kRecordSize);
  EXPECT_EQ(ReadProjectFile(path), records);
  // An empty list is valid and leaves an empty file, with nothing of the two earlier records.
  ASSERT_TRUE(WriteProjectFile(path, {}));
  EXPECT_EQ(dir.read_file("demo.zpr").size(), 0u);
}

TEST(ProjectFile, ReadsOnlyWholeRecords) {
  testsupport::ScratchDir dir;
  // 1000 bytes are one record of 792 and 208 left over, which are ignored. A record of zeros is
  // valid: six empty texts.
  dir.write_file("a.zpr", std::string(1000, '\0'));
  const auto records = ReadProjectFile(dir.file("a.zpr"));
  ASSERT_TRUE(records.has_value());
  EXPECT_EQ(records->size(), 1u);
  EXPECT_FALSE(ReadProjectFile(dir.file("missing.zpr")).has_value());
}

TEST(ProjectFile, AppendGoesAfterTheLastWholeRecord) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("p.zpr");
  // The file does not exist yet; the append creates it.
  ASSERT_TRUE(AppendProjectRecord(path, Sample()));
  // Now 796 bytes long. The next record has to start at 792, over the "tail", or it would be read
  // four bytes out of step; the final size of two records shows that nothing is left of it.
  dir.write_file("p.zpr", dir.read_file("p.zpr") + "tail");
  ASSERT_TRUE(AppendProjectRecord(path, {"b", "", "", "", "", "f"}));
  const auto records = ReadProjectFile(path);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[1].name, "b");
  EXPECT_EQ(dir.read_file("p.zpr").size(), 2 * kRecordSize);
}

TEST(ProjectFile, AReplacedFileKeepsItsPermissions) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("p.zpr");
  dir.write_file("p.zpr", "");
  // 0640 is neither 0600 nor 0644, the usual modes of a new file, so finding it afterwards means
  // that it was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteProjectFile(path, {Sample()}));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ProjectPaths, ExtensionsAndCompiledFile) {
  EXPECT_EQ(WithProjectExtension("/p/demo"), "/p/demo.zpr");
  EXPECT_EQ(WithProjectExtension("/p/demo.ZPR"), "/p/demo.ZPR");
  // Another extension counts as part of the name; .zpr in either case is left as it is.
  EXPECT_EQ(WithProjectExtension("/p/demo.txt"), "/p/demo.txt.zpr");
  EXPECT_EQ(CompiledFilePath("/p/demo.zpr"), "/p/demo.Exp");
  // The dot belongs to the folder, so it must not be taken for the start of an extension.
  EXPECT_EQ(CompiledFilePath("/p.d/demo"), "/p.d/demo.Exp");
}

TEST(ProjectPaths, CreateMakesBothFilesEmpty) {
  testsupport::ScratchDir dir;
  dir.write_file("demo.Exp", "old bytes");
  ASSERT_TRUE(CreateProjectFiles(dir.file("demo.zpr")));
  EXPECT_EQ(dir.read_file("demo.zpr"), "");
  EXPECT_EQ(dir.read_file("demo.Exp"), "");
}

}  // namespace
}  // namespace keytool
