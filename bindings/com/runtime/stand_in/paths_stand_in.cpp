// Folder separators of file names; the platform layer's path rules replace it.
#include "platform/paths.h"

namespace platform {

std::string to_native_separators(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace platform
