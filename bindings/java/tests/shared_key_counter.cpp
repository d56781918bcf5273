// shared_key_counter KEY_PATH ADDRESS COUNT
// Adds 1, COUNT times, to the 16-bit counter at ADDRESS (low byte first) of a user key, each
// time reading both bytes and writing both back through the key-access library. Run beside
// another program that uses the same key, it shows that their exchanges never mix.
#include <cstdio>
#include <cstdlib>

#include "qorv_ex.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: shared_key_counter KEY_PATH ADDRESS COUNT\n");
    return 2;
  }
  const char* path = argv[1];
  const int address = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    unsigned char low = 0, high = 0;
    int rc = BReadEx(address, &low, path);
    if (rc == 0) rc = BReadEx(address + 1, &high, path);
    const unsigned value = (unsigned(high) << 8 | low) + 1;
    if (rc == 0) rc = BWriteEx(int(value & 0xFF), address, path);
    if (rc == 0) rc = BWriteEx(int(value >> 8), address + 1, path);
    if (rc != 0) {
      std::fprintf(stderr, "step %d at address %d failed with %d\n", i, address, rc);
      return 1;
    }
  }
  return 0;
}
