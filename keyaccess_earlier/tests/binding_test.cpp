// Binding NT_KEYDRV3 at every key export: the codes when it or one of its entries is
// missing, and that it is freed again on every path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "drv3_keys.h"
#include "library_copy.h"
#include "nt_keydrv3/entries.h"
#include "qorv_ex3.h"
#include "testsupport/param_name.h"
#include "testsupport/scratch_dir.h"

namespace qorv_ex3_test {
namespace {

// One row of the table the tests below share: a call with fixed arguments and the code it must
// give when the device library cannot be bound. A new export needs just one row to be covered for
// a missing library, a missing entry and the freeing after use.
struct KeyExport {
  const char* what;
  // The library copy is a parameter, so the same row can run against a copy with no device
  // library, an incomplete one or a complete one.
  std::function<int(const LibraryCopy&)> call;
  int without_device;
};

// Uses a variable named copy from the place of use, which is why the row lambdas and the tests all
// give it that name.
#define CALL(name) QORV_EX3_CALL(copy, name)

// A folder with a file of 64 bytes and one of 10, and names that do not exist.
const testsupport::ScratchDir& existing_folder() {
  // Static, so the folder and its files outlast the tests that share them; the second static makes
  // the files be written once, on first use.
  static const testsupport::ScratchDir folder;
  static const bool written = [] {
    folder.write_file("set.bin", std::string(64, '\x0C'));
    folder.write_file("short.bin", std::string(10, '\x0C'));
    return true;
  }();
  (void)written;
  return folder;
}
const std::string& existing_file() {
  // Rows keep the c_str() of this name, so the string must outlive the table.
  static const std::string name = existing_folder().file("set.bin");
  return name;
}
const std::string kMissingFile = "/nonexistent/set.bin";
const std::string kMissingFolder = "/nonexistent";

// Builds the table anew on each call. The file names and buffers its rows use must outlive this
// function, because the calls are made after it has returned.
std::vector<KeyExport> key_exports() {
  // Static storage lets the lambdas use these buffers without capturing them and keeps them valid
  // later. Rows overwrite each other's results here, so no row may depend on what a buffer holds.
  static unsigned char bytes[512];
  static char text[512];
  static std::int32_t i1, i2;
  static unsigned char status;
  static std::uint8_t a, b, c, d;
  // These pointers are ordinary locals, so the rows that use them capture them by value with [=].
  const char* existing = existing_file().c_str();
  const char* missing = kMissingFile.c_str();
  const char* folder = existing_folder().path().c_str();
  const char* no_folder = kMissingFolder.c_str();
  static const std::string short_file = existing_folder().file("short.bin");
  static const std::string output = existing_folder().file("out.bin");
  // 257 characters are refused with -213 even without the device library, which shows that the
  // length is checked before the binding.
  static const std::string long_text(257, 'a');
  const char* out = output.c_str();
  // The codes record the order of checks. A missing file gives -201 where it is opened before the
  // binding and -160 where it is opened after. E_Ex_1 reports a missing folder as -557, but E_Ex_2
  // gives -160 for the same folder, because it must read the slot key first. Slot 64 gives -77,
  // being past the last slot, 59. GetHidGuid and the GetLamb exports have no error codes, so their
  // rows expect 0 and 1.
  return {
      {"FindPort", [](const LibraryCopy& copy) { return CALL(FindPort)(0, text); }, -160},
      {"GetIDVersionEx", [](const LibraryCopy& copy) { return CALL(GetIDVersionEx)(&i1, &i2, ""); }, -160},
      {"GetIDVersion", [](const LibraryCopy& copy) { return CALL(GetIDVersion)(&i1, &i2); }, -160},
      {"GetVersion_2", [](const LibraryCopy& copy) { return CALL(GetVersion_2)(&i1, ""); }, -160},
      {"LOCKVersion", [](const LibraryCopy& copy) { return CALL(LOCKVersion)(1, 2); }, -160},
      {"GetHidGuid", [](const LibraryCopy& copy) { return CALL(GetHidGuid)(bytes); }, 0},
      {"DisableHook", [](const LibraryCopy& copy) { return CALL(DisableHook)(); }, -160},
      {"EnableHook", [](const LibraryCopy& copy) { return CALL(EnableHook)(1); }, -160},
      {"ReadStatus", [](const LibraryCopy& copy) { return CALL(ReadStatus)(&status, ""); }, -160},
      {"WriteStatus", [](const LibraryCopy& copy) { return CALL(WriteStatus)(1, "1", "2", ""); }, -160},
      {"OffLamb", [](const LibraryCopy& copy) { return CALL(OffLamb)("1", "2", ""); }, -160},
      {"SetLamb_1", [](const LibraryCopy& copy) { return CALL(SetLamb_1)(1, "1", "2", ""); }, -160},
      {"SetLamb_8", [](const LibraryCopy& copy) { return CALL(SetLamb_8)(0, "1", "2", ""); }, -160},
      {"GetLamb_1", [](const LibraryCopy& copy) { return CALL(GetLamb_1)(""); }, 1},
      {"GetLamb_8", [](const LibraryCopy& copy) { return CALL(GetLamb_8)(""); }, 1},
      {"ChangeOffLambPwd", [](const LibraryCopy& copy) { return CALL(ChangeOffLambPwd)("1", "2", "3", "4", ""); }, -160},
      {"ChangeReadPwd", [](const LibraryCopy& copy) { return CALL(ChangeReadPwd)("1", "2", "3", "4", ""); }, -160},
      {"ChangeWritePwd", [](const LibraryCopy& copy) { return CALL(ChangeWritePwd)("1", "2", "3", "4", ""); }, -160},
      {"BReadEx", [](const LibraryCopy& copy) { return CALL(BReadEx)(480, 6, bytes, "1", "2", ""); }, -160},
      {"BWriteEx", [](const LibraryCopy& copy) { return CALL(BWriteEx)(bytes, 0, 6, "1", "2", ""); }, -160},
      {"BRead", [](const LibraryCopy& copy) { return CALL(BRead)(bytes, 0, 0, "1", "2"); }, -160},
      {"BWrite", [](const LibraryCopy& copy) { return CALL(BWrite)(bytes, 0, 1, "1", "2"); }, -160},
      {"ReadString", [](const LibraryCopy& copy) { return CALL(ReadString)(text, 0, 5, "1", "2", ""); }, -82},
      {"WriteString", [](const LibraryCopy& copy) { return CALL(WriteString)("AB", 0, "1", "2", ""); }, -82},
      {"e_Ini", [](const LibraryCopy& copy) { return CALL(e_Ini)("1", "2", ""); }, -160},
      // Runs: whether a missing file is found out before the binding.
      {"Cal of a missing file", [=](const LibraryCopy& copy) { return CALL(Cal)(missing, 0, &a, &b, &c, &d); }, -160},
      {"Cal", [=](const LibraryCopy& copy) { return CALL(Cal)(existing, 0, &a, &b, &c, &d); }, -160},
      {"Cal_2 of a missing file",
       [=](const LibraryCopy& copy) { return CALL(Cal_2)(missing, 0, 32, &a, &b, &c, &d, "", 0); }, -160},
      {"Cal_2", [=](const LibraryCopy& copy) { return CALL(Cal_2)(existing, 0, 32, &a, &b, &c, &d, "", 0); }, -160},
      {"Calculate", [](const LibraryCopy& copy) { return CALL(Calculate)(bytes, &a, &b, &c, &d); }, -160},
      {"CalculateEx of a missing file",
       [=](const LibraryCopy& copy) { return CALL(CalculateEx)(missing, &a, &b, &c, &d, ""); }, -201},
      {"CalculateEx", [=](const LibraryCopy& copy) { return CALL(CalculateEx)(existing, &a, &b, &c, &d, ""); }, -160},
      {"Calculate_2 of a missing file",
       [=](const LibraryCopy& copy) { return CALL(Calculate_2)(missing, &a, &b, &c, &d); }, -201},
      {"Calculate_2", [=](const LibraryCopy& copy) { return CALL(Calculate_2)(existing, &a, &b, &c, &d); }, -160},
      {"CalculateEx_2", [](const LibraryCopy& copy) { return CALL(CalculateEx_2)(bytes, &a, &b, &c, &d, "", 32, 0); },
       -160},
      {"CalculateEx_3 of a missing file",
       [=](const LibraryCopy& copy) { return CALL(CalculateEx_3)(missing, 0, 32, &a, &b, &c, &d, "", 0); }, -201},
      {"CalculateEx_3",
       [=](const LibraryCopy& copy) { return CALL(CalculateEx_3)(existing, 0, 32, &a, &b, &c, &d, "", 0); }, -160},
      // Text runs: the file and its head are checked first.
      {"CalText of a missing file", [=](const LibraryCopy& copy) { return CALL(CalText)(missing, text); }, -201},
      {"CalText of a file without a tail",
       [](const LibraryCopy& copy) { return CALL(CalText)(short_file.c_str(), text); }, -160},
      {"CalText", [=](const LibraryCopy& copy) { return CALL(CalText)(existing, text); }, -160},
      {"CalText_2 of a missing file", [=](const LibraryCopy& copy) { return CALL(CalText_2)("ab", missing, text); },
       -201},
      {"CalText_2 of a long text",
       [=](const LibraryCopy& copy) { return CALL(CalText_2)(long_text.c_str(), existing, text); }, -213},
      {"CalText_2 of the empty text", [=](const LibraryCopy& copy) { return CALL(CalText_2)("", existing, text); },
       -160},
      // Deciphering: only the slot check and the folder check come first.
      {"E_Dec", [](const LibraryCopy& copy) { return CALL(E_Dec)(bytes, bytes, bytes); }, -160},
      {"E_Dec_2", [](const LibraryCopy& copy) { return CALL(E_Dec_2)("1", "2", bytes, bytes); }, -160},
      {"E_Dec_6", [](const LibraryCopy& copy) { return CALL(E_Dec_6)("1", "2", bytes, bytes, ""); }, -160},
      {"E_Dec_7 without a piece", [](const LibraryCopy& copy) { return CALL(E_Dec_7)("1", "2", bytes, 7, bytes, ""); },
       -160},
      {"E_Ex_3 of a missing file", [=](const LibraryCopy& copy) { return CALL(E_Ex_3)("1", "2", missing, out, ""); },
       -160},
      {"E_Ex_4 of slot 64", [=](const LibraryCopy& copy) { return CALL(E_Ex_4)(64, existing, out, "1", "2", ""); },
       -77},
      {"E_Ex_4", [=](const LibraryCopy& copy) { return CALL(E_Ex_4)(2, existing, out, "1", "2", ""); }, -160},
      {"E_Dec_3", [=](const LibraryCopy& copy) { return CALL(E_Dec_3)("1", "2", missing); }, -160},
      {"E_Ex_1 of a missing folder", [=](const LibraryCopy& copy) { return CALL(E_Ex_1)("1", "2", no_folder, ""); },
       -557},
      {"E_Ex_1", [=](const LibraryCopy& copy) { return CALL(E_Ex_1)("1", "2", folder, ""); }, -160},
      {"E_Dec_4 of a missing folder", [=](const LibraryCopy& copy) { return CALL(E_Dec_4)("1", "2", no_folder); },
       -557},
      {"E_Dec_4", [=](const LibraryCopy& copy) { return CALL(E_Dec_4)("1", "2", folder); }, -160},
      {"E_Ex_2 of slot 64", [=](const LibraryCopy& copy) { return CALL(E_Ex_2)(64, no_folder, "1", "2", ""); }, -77},
      {"E_Ex_2 of a missing folder",
       [=](const LibraryCopy& copy) { return CALL(E_Ex_2)(0, no_folder, "1", "2", ""); }, -160},
      {"E_Dec_5 of slot 64", [=](const LibraryCopy& copy) { return CALL(E_Dec_5)(64, "1", "2", folder); }, -77},
      {"E_Dec_5", [=](const LibraryCopy& copy) { return CALL(E_Dec_5)(0, "1", "2", folder); }, -160},
  };
}

TEST(WithoutDeviceLibrary, EveryKeyExportReportsIt) {
  const LibraryCopy copy("");
  // The row's name is added to the message, since the code alone would not tell which export
  // failed.
  for (const KeyExport& e : key_exports()) EXPECT_EQ(e.call(copy), e.without_device) << e.what;
}

// The table checks codes; this test checks that the caller's registers, text and output file are
// left alone when the binding fails.
TEST(WithoutDeviceLibrary, NothingIsWrittenBeforeTheBinding) {
  const LibraryCopy copy("");
  std::uint8_t a = 1, b = 2, c = 3, d = 4;
  // The export does write the registers back, but with the values it loaded, so 1, 2, 3 and 4 must
  // still be there.
  EXPECT_EQ(CALL(Cal_2)(existing_file().c_str(), 0, 32, &a, &b, &c, &d, "", 0), -160);
  EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, 2, 3, 4}));
  char text[8] = "keep";
  // The text is built in a string and copied out after the last check, so the old content survives
  // a failure.
  EXPECT_EQ(CALL(CalText)(existing_file().c_str(), text), -160);
  EXPECT_STREQ(text, "keep");
  const std::string out = existing_folder().file("never.bin");
  // The output must not even be created empty when there is nothing to decipher with.
  EXPECT_EQ(CALL(E_Ex_3)("1", "2", existing_file().c_str(), out.c_str(), ""), -160);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(WithoutDeviceLibrary, RangeChecksComeFirst) {
  const LibraryCopy copy("");
  unsigned char bytes[16] = {};
  char text[16] = {};
  // The data area ends at 486: the table's read of 6 bytes at 480 ends exactly there and gets as
  // far as the binding, while 7 bytes would end at 487.
  EXPECT_EQ(CALL(BReadEx)(480, 7, bytes, "", "", ""), -47);
  EXPECT_EQ(CALL(BWriteEx)(bytes, -1, 2, "", "", ""), -47);
  // One byte more than the area holds. text has just 16 bytes, so the refusal must come before
  // anything is copied.
  EXPECT_EQ(CALL(ReadString)(text, 0, 487, "", "", ""), -47);
  // Seven characters from offset 480 would end at 487, one past the end.
  EXPECT_EQ(CALL(WriteString)("ABCDEFG", 480, "", "", ""), -47);
}

// These helpers are plain arithmetic and must give their results with no device library to bind.
TEST(WithoutDeviceLibrary, SharedHelpersStillWork) {
  const LibraryCopy copy("");
  EXPECT_EQ(CALL(GetNeedLen)(5), 20);
  EXPECT_EQ(CALL(b_xor)(0x0F, 0xFF), 0xF0);
  unsigned char b[4] = {};
  // Splits and rejoins the number, which shows that the two are inverses but not which byte comes
  // first.
  CALL(LongToByte)(0x01020304, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(CALL(ByteToLong)(b[0], b[1], b[2], b[3]), 0x01020304);
}

// The parameter is the name of the entry left out of the device library.
class MissingEntry : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingEntry, FailsTheBindingAndFreesTheLibrary) {
  Drv3Keys keys;
  // A key is present, so a failure here comes from the binding and not from the lack of a key.
  keys.add("k");
  const LibraryCopy copy(device_without(GetParam()));
  // EnableHook can stay in this loop: its binding fails, so it returns before it would keep the
  // library loaded.
  for (const KeyExport& e : key_exports()) {
    EXPECT_EQ(e.call(copy), e.without_device) << e.what;
    // Here the library does load before an entry is found missing, so the failed binding has to
    // free it. Checking after each call names the export that left it loaded.
    EXPECT_FALSE(testsupport::library_is_loaded(copy.device_file())) << e.what;
  }
  // An empty log shows that no export used the entries already bound before the missing one was
  // noticed.
  EXPECT_TRUE(keys.log("k").empty());
}

// Runs the test once for each name in kEntryNames, so an entry added there is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(EachEntry, MissingEntry, ::testing::ValuesIn(nt_keydrv3::kEntryNames),
                         [](const auto& info) { return testsupport::param_name(info.param); });

TEST(DeviceLibraryLoad, FreedAfterEveryExport) {
  Drv3Keys keys;
  keys.add("k");
  const LibraryCopy copy(NT_KEYDRV3_LIBRARY);
  for (const KeyExport& e : key_exports()) {
    // EnableHook leaves the library loaded on purpose, and every check after it would then fail.
    if (std::string(e.what) == "EnableHook") continue;
    // The result is ignored: with one key and these arguments some calls may fail, and the library
    // must be gone either way.
    e.call(copy);
    EXPECT_FALSE(testsupport::library_is_loaded(copy.device_file())) << e.what;
  }
  // The second pass makes the sends to the key fail, so the library must also be freed when an
  // entry returns an error.
  keys.set_faults("k", {.fail_send = true});
  for (const KeyExport& e : key_exports()) {
    if (std::string(e.what) == "EnableHook") continue;
    e.call(copy);
    EXPECT_FALSE(testsupport::library_is_loaded(copy.device_file())) << e.what;
  }
}

TEST(DeviceLibraryLoad, EnableHookKeepsItLoadedAndDisableHookFreesOnlyItsOwnLoad) {
  Drv3Keys keys;
  keys.add("k");
  const LibraryCopy copy(NT_KEYDRV3_LIBRARY);
  EXPECT_EQ(CALL(EnableHook)(7), 0);
  EXPECT_TRUE(testsupport::library_is_loaded(copy.device_file()));
  // DisableHook makes a load of its own and releases that one, so the load left by EnableHook
  // still holds the library. Nothing here releases it, so it outlasts the test.
  EXPECT_EQ(CALL(DisableHook)(), 0);
  EXPECT_TRUE(testsupport::library_is_loaded(copy.device_file()));
}

TEST(DeviceLibraryLoad, GetHidGuidGivesTheHidClass) {
  // No key is added: the GUID is expected without one.
  const LibraryCopy copy(NT_KEYDRV3_LIBRARY);
  unsigned char guid[16] = {};
  // For this export 1 means success, not 0.
  EXPECT_EQ(CALL(GetHidGuid)(guid), 1);
  // Checking the first and the last of the 16 bytes shows that both ends of the buffer were
  // filled.
  EXPECT_EQ(guid[0], 0xB2);
  EXPECT_EQ(guid[15], 0x30);
}

}  // namespace
}  // namespace qorv_ex3_test
