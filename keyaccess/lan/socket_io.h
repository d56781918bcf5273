// Whole-message sends and receives on a blocking socket. Neither raises SIGPIPE; both
// retry after signals. On failure errno holds the reason (ECONNRESET when the peer closed).
#pragma once
#include <cstddef>

namespace qorv_ex::lan {

bool send_all(int fd, const void* data, std::size_t size);
// Waits until exactly size bytes have come; nothing to take (size 0) is taken at once.
bool receive_all(int fd, void* data, std::size_t size);
// Closes a descriptor, retrying nothing (a close that fails has still released it).
bool close_socket(int fd);

}  // namespace qorv_ex::lan
