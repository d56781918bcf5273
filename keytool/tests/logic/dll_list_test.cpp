/*
 * Installs a small file as a library into a scratch system folder and checks what InstallSystemDll
 * and the list in ToolConfig.ini make of it. The low four bits of the flags choose the copying: 0
 * only if absent, 1 replace, 2 replace an older target; 0x10 adds registration. RecordingInstaller
 * stands between the tests and the system: it copies for real, but only notes registrations, so no
 * library is loaded through it. A failed required copy must end the install before registration.
 * The last test uses SystemLibraryInstaller directly to see its load errors.
 */
#include "keytool/dll_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>

#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// Copies for real but records what it was asked; registration answers from a setting.
class RecordingInstaller final : public LibraryInstaller {
 public:
  // The request is recorded before the forced failure, so failed attempts are in the list too. The
  // suffix tells whether an existing target was to be kept or replaced.
  bool CopyFile(const std::string& from, const std::string& to, bool fail_if_exists) override {
    copies.push_back(to + (fail_if_exists ? " keep" : " replace"));
    if (fail_copy) return false;
    return system.CopyFile(from, to, fail_if_exists);
  }
  // Loads nothing; a test sets register_result to choose the answer.
  std::int32_t RegisterServerDll(const std::string& path) override {
    registered.push_back(path);
    return register_result;
  }
  SystemLibraryInstaller system;
  std::vector<std::string> copies;
  std::vector<std::string> registered;
  std::int32_t register_result = 0;
  bool fail_copy = false;
};

// Sets both access and modification time, in seconds. A failed assertion leaves only this
// function, not the test that called it.
void SetAge(const std::string& path, time_t when) {
  const utimbuf times{when, when};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

class DllList : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(sys);
    dir.write_file("libx.so", "new");
  }
  std::int32_t Install(std::int32_t flags) {
    return InstallSystemDll(dir.file("libx.so"), flags, sys, installer);
  }
  std::string Target() const { return dir.read_file("sys/libx.so"); }
  testsupport::ScratchDir dir;
  // Ends in a slash because file names are appended to it directly, as in app + "ToolConfig.ini";
  // sys has none.
  std::string app = dir.path() + "/";
  std::string sys = dir.file("sys");
  RecordingInstaller installer;
};

TEST_F(DllList, FlagsZeroCopiesOnlyWhenAbsentAndNeverRegisters) {
  EXPECT_EQ(Install(0), 0);
  EXPECT_EQ(Target(), "new");
  // The source changes but the target is there already, so it stays "new", and the skipped copy
  // still counts as success.
  dir.write_file("libx.so", "newer");
  EXPECT_EQ(Install(0), 0);
  EXPECT_EQ(Target(), "new");
  EXPECT_TRUE(installer.registered.empty());
}

TEST_F(DllList, FlagsOneReplaces) {
  dir.write_file("sys/libx.so", "old");
  EXPECT_EQ(Install(1), 0);
  EXPECT_EQ(Target(), "new");
}

TEST_F(DllList, FlagsTwoReplacesOnlyAnOlderTarget) {
  dir.write_file("sys/libx.so", "old");
  SetAge(dir.file("libx.so"), 1000000);
  // With equal ages the target is not older and stays. At 900000 against 1000000 it is, and gets
  // replaced.
  SetAge(dir.file("sys/libx.so"), 1000000);
  EXPECT_EQ(Install(2), 0);
  EXPECT_EQ(Target(), "old");
  SetAge(dir.file("sys/libx.so"), 900000);
  EXPECT_EQ(Install(2), 0);
  EXPECT_EQ(Target(), "new");
}

TEST_F(DllList, AFailedReplaceReportsAndDoesNotRegister) {
  installer.fail_copy = true;
  // 0x11 is replace (1) plus register (0x10). The failed copy gives -10026 and registration is not
  // reached.
  EXPECT_EQ(Install(0x11), -10026);
  EXPECT_TRUE(installer.registered.empty());
  EXPECT_EQ(Install(0x10), 0);  // no replace asked: the failed copy is not an error
}

// A program that has the old library loaded keeps reading the old file: the new one is
// copied aside and renamed over it, with the source's permissions.
TEST_F(DllList, AReplacedLibraryIsNotRewrittenInPlace) {
  dir.write_file("sys/libx.so", "old library");
  ASSERT_EQ(::chmod(dir.file("libx.so").c_str(), 0750), 0);
  // Stands for a program that has the library loaded. The descriptor keeps to the old file after a
  // rename, whereas writing into that file would change what it reads.
  const int loaded = ::open(dir.file("sys/libx.so").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(Install(0x11), 0);
  char bytes[32] = {};
  const ssize_t n = ::pread(loaded, bytes, sizeof bytes, 0);
  ::close(loaded);
  // A failed read gives -1, which must not become a huge length, so it is raised to 0 and the
  // comparison fails instead.
  EXPECT_EQ(std::string(bytes, std::size_t(std::max<ssize_t>(n, 0))), "old library");
  EXPECT_EQ(Target(), "new");
  EXPECT_EQ(std::filesystem::status(dir.file("sys/libx.so")).permissions(), std::filesystem::perms(0750));
  EXPECT_EQ(installer.registered, std::vector<std::string>{sys + "/libx.so"});
}

// A copy that cannot be made (the target's name is taken by a folder) reports -10026,
// registers nothing and leaves nothing behind.
TEST_F(DllList, AReplacementThatCannotBeMadeReportsAndDoesNotRegister) {
  // A file cannot be renamed over a folder, so the copy fails at its last step, when the new file
  // may already lie aside.
  std::filesystem::create_directories(dir.file("sys/libx.so/inside"));
  EXPECT_EQ(Install(0x11), -10026);
  EXPECT_TRUE(installer.registered.empty());
  // The one entry is the blocking folder itself; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sys), std::filesystem::directory_iterator()), 1);
}

TEST_F(DllList, RegistersTheCopyInTheSystemFolder) {
  dir.write_file("sys/libx.so", "old");
  // 0x110 & 0xFF is 0x10: register without replacing, so the old target stays and is the one
  // registered.
  EXPECT_EQ(Install(0x110), 0);  // bits above the low eight do not count
  EXPECT_EQ(Target(), "old");
  EXPECT_EQ(installer.registered, std::vector<std::string>{sys + "/libx.so"});
  // The value is above the largest 32-bit signed number and becomes negative, -2147467259. The
  // install must return it unchanged.
  installer.register_result = static_cast<std::int32_t>(0x80004005);
  EXPECT_EQ(Install(0x12), static_cast<std::int32_t>(0x80004005));
}

TEST_F(DllList, AMissingLibraryGivesItsCodeOnly) {
  // The source is checked before anything else is done: even with replace and register asked, no
  // copy is attempted.
  EXPECT_EQ(InstallSystemDll(dir.file("nothing.so"), 0x11, sys, installer), -10025);
  EXPECT_TRUE(installer.copies.empty());
}

TEST_F(DllList, ALibraryAlreadyInTheSystemFolderIsNotCopiedOntoItself) {
  // The system folder is the library's own folder, so source and target are one file. Copying is
  // skipped, but the registration asked for still takes place.
  EXPECT_EQ(InstallSystemDll(dir.file("libx.so"), 0x11, dir.path(), installer), 0);
  EXPECT_TRUE(installer.copies.empty());
  EXPECT_EQ(installer.registered.size(), 1u);
}

TEST_F(DllList, CompareFileAgeTable) {
  dir.write_file("a", "");
  dir.write_file("b", "");
  SetAge(dir.file("a"), 2000);
  SetAge(dir.file("b"), 1000);
  // 1 means the first file is newer, -2 that it is older, 0 that the ages are equal; -1 is kept
  // for a file that is missing.
  EXPECT_EQ(CompareFileAge(dir.file("a"), dir.file("b")), 1);
  EXPECT_EQ(CompareFileAge(dir.file("b"), dir.file("a")), -2);
  EXPECT_EQ(CompareFileAge(dir.file("a"), dir.file("a")), 0);
  SetAge(dir.file("b"), 2001);  // same two-second step
  EXPECT_EQ(CompareFileAge(dir.file("a"), dir.file("b")), 0);
  EXPECT_EQ(CompareFileAge(dir.file("a"), dir.file("none")), -1);
}

TEST_F(DllList, TheListRunsEveryEntryAndKeepsTheLastError) {
  // The values are the flags in decimal: 17 is 0x11, replace and register. The missing library
  // comes first, to show that the list goes on after an error.
  dir.write_file("ToolConfig.ini",
                 "[Install]\nSystemFolder=sys\n[RegisterDllList]\nmissing.so=17\nlibx.so=17\n");
  installer.register_result = 0;
  // The later success returns 0 but does not wipe out the -10025 of the first entry.
  EXPECT_EQ(InstallRegisterDllList(app, installer), -10025);
  EXPECT_EQ(Target(), "new");  // relative names lie in the program folder
  EXPECT_EQ(installer.registered, std::vector<std::string>{sys + "/libx.so"});
}

TEST_F(DllList, NoConfigurationMeansNoList) {
  EXPECT_EQ(InstallRegisterDllList(app, installer), 0);
  // Filled beforehand to show that a failed read empties the list rather than leaving old keys in
  // it.
  std::vector<std::string> keys{"stale"};
  EXPECT_EQ(ReadIniSectionKeys(app + "ToolConfig.ini", "RegisterDllList", keys), -203);
  EXPECT_TRUE(keys.empty());
  std::int32_t value = 7;
  EXPECT_EQ(ReadIniInteger(app + "ToolConfig.ini", "RegisterDllList", "x", value), -203);
}

TEST_F(DllList, AConfigurationBehindALinkIsReadAndItsTargetLeftAsItIs) {
  dir.write_file("shared.ini", "[RegisterDllList]\nlibx.so=16\n");
  // Read-only, so that a reader which rewrites the file or resets its permissions would show in
  // the mode checked below.
  ASSERT_EQ(::chmod(dir.file("shared.ini").c_str(), 0444), 0);
  // The link's target is a relative name, which is resolved from the folder the link lies in.
  ASSERT_EQ(::symlink("shared.ini", (app + "ToolConfig.ini").c_str()), 0);
  std::vector<std::string> keys;
  EXPECT_EQ(ReadIniSectionKeys(app + "ToolConfig.ini", "RegisterDllList", keys), 0);
  EXPECT_EQ(keys, std::vector<std::string>{"libx.so"});
  struct stat target {};
  ASSERT_EQ(::stat(dir.file("shared.ini").c_str(), &target), 0);
  EXPECT_EQ(target.st_mode & 0777, 0444u);
}

TEST_F(DllList, SystemFolderDefaultsToTheProgramFolder) {
  // Both answers come without a closing slash: the one on app is taken off, as is the one in the
  // configured "/opt/libs/".
  EXPECT_EQ(GetSystemFolder(app), dir.path());
  dir.write_file("ToolConfig.ini", "[Install]\nSystemFolder=/opt/libs/\n");
  EXPECT_EQ(GetSystemFolder(app), "/opt/libs");
}

TEST(RegisterServerDll, RefusesWhatCannotBeLoaded) {
  testsupport::ScratchDir dir;
  dir.write_file("libfake.so", "not a library");
  SystemLibraryInstaller installer;
  // Two different failures: a text file cannot be loaded at all, while the C library loads by its
  // bare name but offers nothing to register, which gives its own code.
  EXPECT_EQ(installer.RegisterServerDll(dir.file("libfake.so")), -10022);
  EXPECT_EQ(installer.RegisterServerDll("libc.so.6"), -10023);
}

}  // namespace
}  // namespace keytool
