/*
 * Fills a buffer from the kernel's getrandom, going on after short reads and interrupting signals;
 * any other error aborts the program, so a return means that every byte is filled.
 */
#include "keytool/os_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace keytool {

void OsRandomBytes(void* buffer, std::size_t length) {
  auto* out = static_cast<unsigned char*>(buffer);
  while (length > 0) {
    const ssize_t got = getrandom(out, length, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("getrandom");
      std::abort();
    }
    out += got;
    length -= static_cast<std::size_t>(got);
  }
}

}  // namespace keytool
