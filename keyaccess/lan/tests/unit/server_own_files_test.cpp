// Which files are the server's own: its program and libraries (also by another name), any
// name of a shared library, its settings and the log of the current folder.
#include "lan/server_own_files.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "testsupport/scratch_dir.h"

namespace {

using qorv_ex::lan::ServerOwnFiles;

TEST(ServerOwnFiles, TheProgramItsLibrariesSettingsAndLog) {
  testsupport::ScratchDir folder;
  Dl_info loaded{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&std::fopen), &loaded), 0);
  const std::filesystem::path here = std::filesystem::current_path();
  const std::string settings = folder.file("Setting.ini");
  folder.write_file("Setting.ini", "");
  std::filesystem::create_symlink("/proc/self/exe", folder.file("program"));
  std::filesystem::create_symlink(loaded.dli_fname, folder.file("library"));
  std::filesystem::create_symlink(settings, folder.file("settings"));
  const std::pair<std::string, bool> cases[] = {
      {folder.file("program"), true},
      {folder.file("library"), true},
      {folder.file("settings"), true},
      {settings, true},
      {(here / "ServerLog.txt").string(), true},
      {folder.file("ServerLog.txt"), false},  // not the current folder's
      {folder.file("plugin.so"), true},
      {folder.file("LIBX.SO.1.2"), true},
      {folder.file("data.so.9q"), false},
      {folder.file(".so"), false},
      {folder.file("notes.txt"), false},
  };
  const ServerOwnFiles own_files(settings);
  for (const auto& [path, own] : cases) EXPECT_EQ(own_files.contains(path), own) << path;
}

}  // namespace
