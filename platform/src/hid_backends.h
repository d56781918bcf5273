// The backend of real devices behind platform/hid.h.
#pragma once
#include "platform/hid.h"

namespace platform::hid {

Backend& hidapi_backend();

}  // namespace platform::hid
