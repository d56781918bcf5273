// Display servers that a test controls: each listens where DISPLAY or WAYLAND_DISPLAY sends
// a client, accepts every connection, and then keeps silent, sends garbage, or answers as a
// server does (the X connection set-up, Wayland's sync).
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "testsupport/scratch_dir.h"

namespace lantest {

class FakeDisplay {
 public:
  enum class Kind { X11, Wayland };
  enum class Behaviour { Silent, Garbage, Answers };

  // An X display on an abstract socket of a display number that nothing else holds, or a
  // Wayland socket in a folder of its own.
  FakeDisplay(Kind kind, Behaviour behaviour);
  ~FakeDisplay();
  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  const char* variable() const { return kind_ == Kind::X11 ? "DISPLAY" : "WAYLAND_DISPLAY"; }
  // The variable's value that names this display.
  const std::string& name() const { return name_; }
  int connections() const { return connections_.load(); }

 private:
  void serve();
  void serve_client(int client) const;

  Kind kind_;
  Behaviour behaviour_;
  testsupport::ScratchDir folder_;
  std::string name_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace lantest
