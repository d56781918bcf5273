// Any bytes as a registry hive file. What the reader accepts, the writer writes back in a
// form that reads as the same tree and writes as the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "registry_hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hive = platform::registry::detail;
  const auto tree = hive::parse({reinterpret_cast<const char*>(data), size});
  if (!tree) return 0;
  const std::string text = hive::serialize(*tree);
  const auto again = hive::parse(text);
  if (!again || hive::serialize(*again) != text) std::abort();
  return 0;
}
