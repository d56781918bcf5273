// Any bytes as the state file of a simulated key. A state that the reader accepts is
// written back as text that reads as the same state; a command on it never fails.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keysim/key_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto key = keysim::parse_state({reinterpret_cast<const char*>(data), size});
  if (!key) return 0;
  const std::string text = keysim::format_state(*key);
  const auto again = keysim::parse_state(text);
  if (!again || !(*again == *key)) std::abort();
  // The first 32 bytes of the input as a command to the key it describes.
  keysim::answer_command(*key, {data, size < keysim::kAnswerLength ? size : keysim::kAnswerLength});
  return 0;
}
