// Random bytes for secrets, from the operating system's generator.
#pragma once
#include <cstddef>

namespace keytool {

// Fills buffer completely; aborts the program when the generator cannot be read, since
// a secret must never fall back to a predictable value.
void OsRandomBytes(void* buffer, std::size_t length);

}  // namespace keytool
