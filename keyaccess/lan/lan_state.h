// Process-wide state of LAN key sharing: the library's one socket, which holds either the
// client's connection or the server's listening socket, and the roles of the process.
#pragma once
#include <mutex>

namespace qorv_ex::lan {

inline constexpr int kNoSocket = -1;

// Serialises the request exchanges of a client process (LanLock).
std::mutex& exchange_lock();
// Serialises the changes of role: connecting, disconnecting, starting and stopping.
std::mutex& role_lock();
// For a forked child, which has only the thread that forked: both locks made anew, since
// the parent's may be held by threads that the child does not have.
void renew_locks_after_fork();

int socket_slot();
void set_socket_slot(int fd);
// Empties the slot when it still holds fd; false when it holds another socket (one that a
// connecting thread has just put there), which it keeps.
bool release_socket_slot(int fd);

// Set while the process is a connected client: the key exports forward their calls.
bool client_active();
void set_client_active(bool active);

// Set while the server thread runs (the slot then holds the listening socket).
bool serving();
void set_serving(bool running);

// Set by the first successful StartServer and never cleared: the counts are then answered
// from this process's client list instead of by a request.
bool server_flag();
void set_server_flag();

}  // namespace qorv_ex::lan
