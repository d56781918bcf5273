/*
 * Keeps a per-user registry flag for whether to show the reminder that a project file must not be
 * shipped, and builds the text of that reminder. HintEnabled reads the flag and StoreHintChoice
 * writes it; both create the registry key first if it is missing.
 */
#include "keytool/hint_flag.h"

#include <platform/registry.h>

#include <cstdint>
#include <variant>

#include "keytool/project_file.h"

namespace keytool {
namespace {

constexpr const char* kHintKey = "Software\\Belmar\\WarningHint";
constexpr const char* kProjectFileHint = "ShowOutputFileHint";

bool OpenHintKey() {
  using platform::registry::Hive;
  return platform::registry::key_exists(Hive::CurrentUser, kHintKey) ||
         platform::registry::create_key(Hive::CurrentUser, kHintKey);
}

}  // namespace

bool HintEnabled(const std::string& kind) {
  using platform::registry::Hive;
  if (kind != "F" && kind != "f") return false;
  // If the key can be neither found nor created, the hint stays off.
  if (!OpenHintKey()) return false;
  const auto value = platform::registry::get_value(Hive::CurrentUser, kHintKey, kProjectFileHint);
  // A missing value, or one of another type, counts as on and is written back as 1; a stored 0
  // turns the hint off.
  if (value && std::holds_alternative<std::uint32_t>(*value))
    return std::get<std::uint32_t>(*value) != 0;
  platform::registry::set_value(Hive::CurrentUser, kHintKey, kProjectFileHint, std::uint32_t{1});
  return true;
}

bool StoreHintChoice(bool show_again) {
  using platform::registry::Hive;
  if (!OpenHintKey()) return false;
  return platform::registry::set_value(Hive::CurrentUser, kHintKey, kProjectFileHint,
                                       std::uint32_t{show_again ? 1u : 0u});
}

std::string ProjectFileHintText(const std::string& project_file, bool is_new) {
  return std::string(is_new ? "新建的" : "打开的") + "工程文件：“" + project_file +
         "”不要打包到发布的程序中，因为它相当于加密工程的源代码！\r\r但经过编译后的加密文件：“" +
         CompiledFilePath(project_file) + "”必须打包到应用程序可执行文件的同一目录下！";
}

}  // namespace keytool
