// One connection's side of the exchanges, as the server sees it, without the socket:
// the 2-byte length (phase 0), its echo, the request (phase 1), the reply. The session
// never asks for more bytes than the part it is reading, and reads nothing while output
// is pending, so a peer can neither run ahead nor make the server buffer more than one
// request.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace qorv_ex::lan {

class ServerSession {
 public:
  // Builds the reply to one request; nullopt closes the connection.
  using Handler = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t>)>;

  explicit ServerSession(Handler handler) : handler_(std::move(handler)) {}

  // Bytes to read now: 0 while output is pending or after the session has ended.
  std::size_t wanted() const;
  // Takes n bytes, at most wanted().
  void received(const std::uint8_t* data, std::size_t n);

  std::span<const std::uint8_t> output() const;
  void sent(std::size_t n);

  // The peer broke the protocol (a length below 1, a request the handler refused).
  bool ended() const { return ended_; }
  // A message has begun and its exchange is not finished.
  bool in_exchange() const;
  // A whole request has come, the hello among them.
  bool requested() const { return requested_; }

 private:
  Handler handler_;
  bool reading_body_ = false;  // phase 1
  std::vector<std::uint8_t> input_;
  std::size_t expected_ = 2;
  std::vector<std::uint8_t> output_;
  std::size_t output_sent_ = 0;
  bool ended_ = false;
  bool requested_ = false;
};

}  // namespace qorv_ex::lan
