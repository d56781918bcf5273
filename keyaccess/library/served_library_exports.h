// The library's exports as the LAN server runs them for its peers.
#pragma once
#include "lan/served_exports.h"

namespace qorv_ex {

lan::ServedExports& served_library_exports();

}  // namespace qorv_ex
