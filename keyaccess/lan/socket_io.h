// Whole-message sends and receives on a blocking socket. Neither raises SIGPIPE; both
// retry after signals. On failure errno holds the reason (ECONNRESET when the peer closed).
#pragma once
#include <poll.h>

#include <chrono>
#include <cstddef>

namespace qorv_ex::lan {

bool send_all(int fd, const void* data, std::size_t size);
// A receive that does not block, asked again for a few microseconds while nothing has
// come; it answers as recv does (-1 with EAGAIN when nothing came). An answer that the
// peer sends at once (the echo of a length, the request that follows it) is then taken
// without the thread being put to sleep and woken again, which costs more than the wait.
long receive_soon(int fd, void* data, std::size_t size);
// Receives exactly size bytes, taking first what comes soon.
bool receive_all_soon(int fd, void* data, std::size_t size);
// Receives exactly size bytes, asking first without sleeping for as long as spin.
// None of the waits asks without sleeping when the process may run on one processor only.
bool receive_all_within(int fd, void* data, std::size_t size, std::chrono::microseconds spin);
// poll, asked without sleeping for a few microseconds before it waits up to timeout_ms
// (-1: no limit). A server that has just answered a client often gets that client's next
// request at once, and then takes it without going to sleep and being woken again.
int poll_soon(pollfd* fds, nfds_t count, int timeout_ms);
// Closes a descriptor, retrying nothing (a close that fails has still released it).
bool close_socket(int fd);

}  // namespace qorv_ex::lan
