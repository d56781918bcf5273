// Stand-in for the master-key library with its encipher entry missing. Its other entries
// count their calls, so a test can see that a library lacking an entry is never called.
#include <cstdint>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int calls = 0;
}

STANDIN_EXPORT int standin_calls() { return calls; }

STANDIN_EXPORT int NT_uOpenDevice() {
  ++calls;
  return 0;
}

STANDIN_EXPORT int NT_uGetIDVersion(std::int32_t* id, std::int32_t* version) {
  ++calls;
  *id = 1;
  *version = 17;
  return 0;
}
