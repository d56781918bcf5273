// The server thread: one poll loop over the listening socket, the client sockets and a
// wake-up descriptor. A peer that the settings do not allow, or that finds no place under
// the connection limits (connection_limits.h), is closed when accepted and logged; when a
// full server makes room for a peer, the connection it closes is logged too. Each
// connection runs its exchanges through a ServerSession; a peer that takes longer than the
// message time-out to finish an exchange it has begun is closed, idle peers stay. A
// connection that is reset, or that breaks off or times out in the middle of a message, is
// reported like any failed receive or send. Every record of refusals and failures is
// bounded by one RecordLimit. When stopped, the thread closes its connections and empties
// the client list itself.
#pragma once
#include <functional>
#include <memory>

#include "lan/server_handlers.h"
#include "lan/server_settings.h"

namespace qorv_ex::lan {

class ServerLoop {
 public:
  // Supplies what requests are served with (the served key may change while serving).
  using ContextSource = std::function<ServeContext()>;

  ServerLoop();
  ~ServerLoop();
  ServerLoop(const ServerLoop&) = delete;
  ServerLoop& operator=(const ServerLoop&) = delete;

  // Starts the thread on a listening socket (which stays the caller's to close).
  bool start(int listen_socket, const ServerSettings& settings, ContextSource context);
  // Wakes the thread and waits for it to end.
  void stop();
  bool running() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qorv_ex::lan
