// Whether a display server answers, asked in a process of its own. The client libraries wait
// without a time limit for a server that accepts and never answers (a stopped server, a
// stale socket that something else holds), so the probe runs where it can be ended.
#pragma once
#include <chrono>
#include <string>

namespace connect_dialog {

enum class DisplayServer { X11, Wayland };

// How the probe program is told which server to ask (its one argument).
inline constexpr const char* kX11Argument = "x11";
inline constexpr const char* kWaylandArgument = "wayland";

// The time a display server has to accept the probe's connection and answer a request.
inline constexpr std::chrono::seconds kProbeTime{3};

// Runs `program` (the probe program) for `server`, as the environment names it: true when
// the server answered. After kProbeTime the program is killed and the answer is no.
bool display_server_answers(const std::string& program, DisplayServer server);

}  // namespace connect_dialog
