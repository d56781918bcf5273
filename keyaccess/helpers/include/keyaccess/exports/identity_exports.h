// Exported identities of the computer: a disk serial, the system volume's serial and a
// 16-byte identity from the first of them that is available. No lock, no key.
#pragma once
#include "platform/export.h"

// out: at least 256 bytes. 1 when a disk serial was found.
QORV_EXPORT int getHardDriveID(char* out);
// out: at least 9 bytes. Non-zero when the volume query succeeded.
QORV_EXPORT int GetLogicID(char* out);
// out: 16 bytes, not terminated when the identity has 16 characters or more.
QORV_EXPORT int GetUID(char* out);
