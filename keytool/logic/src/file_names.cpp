#include "keytool/file_names.h"

namespace keytool {
namespace {

// Where the extension starts, or the end of the path when the name has none.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return path.size();
  return dot;
}

}  // namespace

std::string ExtractFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view path) { return std::string(path.substr(ExtensionStart(path))); }

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  return std::string(path.substr(0, ExtensionStart(path))) + std::string(ext);
}

}  // namespace keytool
