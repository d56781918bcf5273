// Exports that programs built against the library may still name; nothing uses them.
#include "host_9q.h"

#include "platform/export.h"

CHost_9q::CHost_9q() = default;
CHost_9q& CHost_9q::operator=(const CHost_9q&) { return *this; }

QORV_EXPORT int fnHost_9q() { return 42; }

extern "C" {
__attribute__((visibility("default"))) int nHost_9q = 0;
}
