/*
 * Keeps the sharing state in four atomics, so single reads and writes need no lock, and hands out
 * two mutexes for longer sequences. The atomics are independent of each other, so a change of role
 * that touches several must hold role_lock.
 */
#include "lan/lan_state.h"

#include <atomic>
#include <new>

namespace qorv_ex::lan {

namespace {
std::atomic<int> slot{kNoSocket};
std::atomic<bool> client_flag{false};
std::atomic<bool> running{false};
std::atomic<bool> ever_served{false};
}  // namespace

std::mutex& exchange_lock() {
  static std::mutex lock;
  return lock;
}

std::mutex& role_lock() {
  static std::mutex lock;
  return lock;
}

void renew_locks_after_fork() {
  // Each takes the place of the old one, which is never unlocked in the child.
  new (&exchange_lock()) std::mutex;
  new (&role_lock()) std::mutex;
}

int socket_slot() { return slot.load(); }
void set_socket_slot(int fd) { slot.store(fd); }
// Compares and empties in one step: with 7 in the slot and fd 5, the slot stays 7.
bool release_socket_slot(int fd) { return slot.compare_exchange_strong(fd, kNoSocket); }

bool client_active() { return client_flag.load(); }
void set_client_active(bool active) { client_flag.store(active); }

bool serving() { return running.load(); }
void set_serving(bool on) { running.store(on); }

bool server_flag() { return ever_served.load(); }
void set_server_flag() { ever_served.store(true); }

}  // namespace qorv_ex::lan
