// Peers that speak the protocol byte by byte, for tests of what the real client and
// server do when the other end misbehaves. Every wait is bounded.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lantest {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// One TCP connection on 127.0.0.1.
class RawConnection {
 public:
  explicit RawConnection(int fd = -1) : fd_(fd) {}
  // To 127.0.0.1, from the loopback address `from` when one is given (e.g. "127.0.0.2").
  static RawConnection connect(int port, const char* from = nullptr);
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RawConnection& operator=(RawConnection&& other) noexcept;

  bool open() const { return fd_ >= 0; }
  bool send(const Bytes& bytes);
  // Sends one byte at a time with a short pause between them.
  bool send_slowly(const Bytes& bytes);
  // Exactly n bytes, or nothing when the peer closes or none arrive in time.
  std::optional<Bytes> receive(std::size_t n, std::chrono::milliseconds timeout = 20s);
  // True when the peer closes the connection in time; what arrived before goes to `before`.
  bool closed_by_peer(std::chrono::milliseconds timeout = 20s, Bytes* before = nullptr);
  void close();
  // Closes with a reset (RST) instead of an orderly end.
  void reset();

  // The length, its echo, the request and a reply of reply_size; nothing on any failure.
  std::optional<Bytes> exchange(const Bytes& request, std::size_t reply_size);

 private:
  int fd_;
};

// The hello of a client with these texts (16 and 20 byte fields).
Bytes hello_request(const std::string& name, const std::string& adapter);
Bytes with_length(const Bytes& request);

// A server for one connection on a port of 127.0.0.1 chosen by the system; `script` runs
// on a thread of its own with the accepted connection.
class FakeServer {
 public:
  explicit FakeServer(std::function<void(RawConnection&)> script);
  ~FakeServer();
  int port() const { return port_; }
  void join();

 private:
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Answers the hello of a real client as a server does.
bool answer_hello(RawConnection& c);

}  // namespace lantest
