/*
 * Checks how file names given by a program become native paths, and how the running program, a
 * loaded library and their folders are found. The name tests are tables that pair raw bytes with
 * the expected UTF-8 path. The module and library tests load a real plugin, pass an address to say
 * which module is asking, and free the plugin after the last use of its symbols.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/library.h"

namespace {

// A leading slash or a drive makes a name absolute, but a leading backslash does not: "\set.Exp"
// is joined to the folder and gives "/prog//set.Exp". Absolute names drop the folder yet still
// have their separators and encoding converted.
TEST(Paths, AbsoluteNamesAndResolution) {
  struct Case {
    const char* name;
    bool absolute;
    const char* resolved;  // in folder /prog/
  };
  const Case cases[] = {
      {"set.Exp", false, "/prog/set.Exp"},
      {"data\\set.Exp", false, "/prog/data/set.Exp"},
      {"\\set.Exp", false, "/prog//set.Exp"},
      {"/var/set.Exp", true, "/var/set.Exp"},
      {"C:\\data\\set.Exp", true, "C:/data/set.Exp"},
      {"", false, "/prog/"},
      // Names that are not UTF-8 are GBK, as programs written for Windows
      // pass them; the second byte of a GBK character may be that of a backslash.
      {"\xB9\xA4\xB3\xCC\\set.Exp", false, "/prog/工程/set.Exp"},
      {"\x95\x5C.Exp", false, "/prog/昞.Exp"},
      {"/\xB9\xA4\xB3\xCC/set.Exp", true, "/工程/set.Exp"},
      {"C:\\\xB9\xA4\xB3\xCC\\set.Exp", true, "C:/工程/set.Exp"},
      {"工程\\set.Exp", false, "/prog/工程/set.Exp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::is_absolute_name(c.name), c.absolute) << c.name;
    EXPECT_EQ(platform::resolve_in_folder("/prog/", c.name), c.resolved) << c.name;
  }
}

// The second case has two 0x5C bytes: the first is a separator, the second belongs to the
// character begun by 0x95 and must not split the name.
TEST(Paths, NativeFileNamesAreUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"data\\set.Exp", "data/set.Exp"},
      {"\xB9\xA4\xB3\xCC\\\x95\x5C", "工程/昞"},
      {"工程\\昞", "工程/昞"},
      {"\x81.Exp", "\uFFFD.Exp"},  // a lead byte without a trail byte
  };
  for (const auto& [name, native] : cases) EXPECT_EQ(platform::native_file_name(name), native) << name;
}

TEST(Paths, ProgramFolderHoldsTheProgram) {
  std::string folder = platform::program_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Searching backwards from index 0 can match at index 0 alone, so this is a prefix test.
  EXPECT_EQ(platform::program_file().rfind(folder, 0), 0u);
}

TEST(Paths, ModuleFolderIsTheFolderOfTheProgramOrLibraryThatAsks) {
  static int anchor;
  EXPECT_EQ(platform::module_file(&anchor), platform::program_file());
  EXPECT_EQ(platform::module_folder(&anchor), platform::program_folder());

  void* plugin = platform::load_library("QorvTestPlugin", &anchor);
  ASSERT_NE(plugin, nullptr);
  const void* entry = platform::library_symbol(plugin, "test_plugin_answer");
  EXPECT_EQ(platform::module_file(entry), platform::program_folder() + "libQorvTestPlugin.so");
  EXPECT_EQ(platform::module_folder(entry), platform::program_folder());
  platform::free_library(plugin);

  EXPECT_EQ(platform::module_file(nullptr), "");
  EXPECT_EQ(platform::module_folder(nullptr), "");
}

TEST(Paths, FolderOfAFileKeepsItsSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/lib/libx.so", "/usr/lib/"}, {"/libx.so", "/"}, {"libx.so", ""}, {"dir/", "dir/"}, {"", ""}};
  for (const auto& [file, folder] : cases) EXPECT_EQ(platform::folder_of_file(file), folder) << file;
}

TEST(Library, LoadsByNameFromTheCallersFolderWithoutCase) {
  static int anchor;  // any address inside this program
  void* plugin = platform::load_library("qorvtestplugin", &anchor);
  ASSERT_NE(plugin, nullptr);
  // The cast must match the plugin's int() signature, and the pointer must not be called after
  // free_library.
  auto answer = reinterpret_cast<int (*)()>(platform::library_symbol(plugin, "test_plugin_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(platform::library_symbol(plugin, "missing_entry"), nullptr);
  platform::free_library(plugin);

  EXPECT_EQ(platform::load_library("no_such_library_anywhere", &anchor), nullptr);
  EXPECT_EQ(platform::load_library("../escape", &anchor), nullptr);
}

}  // namespace
