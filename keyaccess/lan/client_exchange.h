// The client's one request exchange over the library's socket: the length, its echo, the
// request, the reply. Exchanges of all threads go out one after another.
#pragma once
#include <cstdint>

namespace qorv_ex::lan {

// 0 when the whole reply has arrived (written to reply only then), kEchoDiffers when the
// server's echo differs from n, kSendReceiveFailed when a send or receive fails. After a
// failure the two ends are out of step, so the connection is closed and later exchanges
// fail until the process connects again.
int ClientRequest(const std::uint8_t* request, int n, std::uint8_t* reply, int size);

// Closes the client connection under the exchange lock; the slot becomes empty. Returns
// false, after reporting "closesocket", when close reports an error (the descriptor is
// released all the same, so the slot never keeps a stale one).
bool close_client_socket();

}  // namespace qorv_ex::lan
