#include "lan/client_exchange.h"

#include <cerrno>
#include <mutex>
#include <vector>

#include "lan/client_connection.h"
#include "keycore/result_codes.h"
#include "lan/lan_state.h"
#include "lan/net_log.h"
#include "lan/socket_io.h"

namespace qorv_ex::lan {

namespace {

// Drops a connection whose two directions are out of step. The slot lets go of the
// descriptor before it is closed, so that it never names a closed one; an exchange that
// found no connection has none to drop.
void drop_connection(int fd) {
  if (fd != kNoSocket && release_socket_slot(fd)) close_socket(fd);
}

int fail(int fd, const char* text) {
  report_failed_call(text);
  drop_connection(fd);
  return kSendReceiveFailed;
}

}  // namespace

int ClientRequest(const std::uint8_t* request, int n, std::uint8_t* reply, int size) {
  if (!request || n < 1 || n > 32767 || size < 0 || (size > 0 && !reply)) return kSendReceiveFailed;
  if (!renew_connection_after_fork()) return kSendReceiveFailed;  // reported as a failed connect
  std::lock_guard lock(exchange_lock());
  const int fd = socket_slot();
  if (fd == kNoSocket) {
    errno = ENOTCONN;
    return fail(fd, "Common_send");
  }
  const std::uint8_t length[2] = {std::uint8_t(n), std::uint8_t(n >> 8)};
  if (!send_all(fd, length, 2)) return fail(fd, "Common_send");
  std::uint8_t echo[2] = {};
  if (!receive_all(fd, echo, 2)) return fail(fd, "Common_recv");
  if (echo[0] != length[0] || echo[1] != length[1]) {
    drop_connection(fd);
    return kEchoDiffers;
  }
  if (!send_all(fd, request, std::size_t(n))) return fail(fd, "Common_send");
  std::vector<std::uint8_t> received(std::size_t(size), 0);
  if (!receive_all(fd, received.data(), received.size())) return fail(fd, "Common_recv");
  std::copy(received.begin(), received.end(), reply);
  return 0;
}

bool close_client_socket() {
  std::lock_guard lock(exchange_lock());
  const int fd = socket_slot();
  if (fd == kNoSocket || !release_socket_slot(fd)) return true;
  if (!close_socket(fd)) {
    // Linux releases the descriptor even when close reports an error.
    store_socket_error(errno);
    report_socket_error("closesocket");
    return false;
  }
  return true;
}

}  // namespace qorv_ex::lan
