#include "lan/client_branch.h"

#include <atomic>

namespace qorv_ex::lan {

namespace {
std::atomic<bool> client_flag{false};  // set while connected to a LAN server
}

bool client_active() { return client_flag.load(); }

// No connection can be made yet: a request has nowhere to go.
int forward_find_port(int, char*) { return kNotConnected; }
int forward_get_id_version(std::int32_t*, std::int32_t*) { return kNotConnected; }
int forward_get_version_2(std::int32_t*) { return kNotConnected; }

}  // namespace qorv_ex::lan
