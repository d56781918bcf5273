// A program linked to the earlier key-access library loads a plugin linked to qorv_ex. The
// two export FindPort, BReadEx and more under the same names with other arguments: each
// side must reach its own library, which their symbol versions see to.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "qorv_ex3.h"

namespace {

std::string library_file_of(const void* function) {
  Dl_info info{};
  if (!dladdr(function, &info) || !info.dli_fname) return "";
  return std::filesystem::path(info.dli_fname).filename();
}

TEST(PluginBinding, APluginReachesTheLibraryItLinksNotTheProgramsOne) {
  EXPECT_EQ(library_file_of(reinterpret_cast<const void*>(&FindPort)), "libqorv_Ex3.so.1");

  void* plugin = dlopen(QORV_EX_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  auto find_port_file = reinterpret_cast<const char* (*)()>(dlsym(plugin, "plugin_find_port_file"));
  auto read_past_memory = reinterpret_cast<int (*)()>(dlsym(plugin, "plugin_read_past_memory"));
  ASSERT_NE(find_port_file, nullptr);
  ASSERT_NE(read_past_memory, nullptr);
  ASSERT_EQ(std::filesystem::path(find_port_file()).filename(), "libqorv_ex.so.1");
  EXPECT_EQ(read_past_memory(), -81);
  dlclose(plugin);
}

}  // namespace
