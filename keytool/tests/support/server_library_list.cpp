/*
 * Builds the ToolConfig.ini text for one library and writes it into a program folder, replacing an
 * earlier file.
 */
#include "server_library_list.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "keytool/tool_config.h"

namespace keytool::testing {

std::string ServerLibraryListIni(const std::string& library) {
  // canonical makes the path absolute and throws if the library does not exist.
  const std::filesystem::path file = std::filesystem::canonical(library);
  return "[Install]\nSystemFolder=" + file.parent_path().string() + "\n[RegisterDllList]\n" +
         file.string() + "=16\n";
}

void WriteServerLibraryList(const std::string& app_dir, const std::string& library) {
  const std::filesystem::path target = std::filesystem::path(app_dir) / kToolConfigName;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << ServerLibraryListIni(library);
  // Flushing here reports a failed open or write, which the stream's destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace keytool::testing
