// The HID backends behind platform/hid.h.
#pragma once
#include "platform/hid.h"

namespace platform::hid {

Backend& hidapi_backend();
#ifdef QORV_KEYSIM
Backend& simulator_backend();
#endif

}  // namespace platform::hid
