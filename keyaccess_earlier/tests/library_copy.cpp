/*
 * Places a copy of the key library in a scratch folder, optionally with a device library beside
 * it, and only then loads the copy from there.
 */
#include "library_copy.h"

#include <filesystem>

namespace qorv_ex3_test {

LibraryCopy::LibraryCopy(const std::string& device_library) {
  namespace fs = std::filesystem;
  fs::copy_file(QORV_EX3_LIBRARY, folder_.file("libqorv_Ex3.so"));
  if (!device_library.empty()) fs::copy_file(device_library, device_file());
  library_ = std::make_unique<testsupport::LoadedLibrary>(folder_.file("libqorv_Ex3.so"));
}

std::string device_without(const std::string& entry) {
  return std::string(PARTIAL_DEVICE_DIR) + "/" + entry + "/libNT_KEYDRV3.so";
}

}  // namespace qorv_ex3_test
