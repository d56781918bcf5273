// Loading a shared library by name, as the system's "load by name" does.
#pragma once
#include <string>

namespace platform {

// Looks for lib<name>.so (names compared without case) in the folder of the library that
// contains `caller` (any address inside it), then on the normal search path. RTLD_LOCAL.
// Returns nullptr when the library cannot be loaded.
void* load_library(const std::string& name, const void* caller);
void* library_symbol(void* library, const char* symbol);
void free_library(void* library);

}  // namespace platform
