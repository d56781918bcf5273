// The server's answer to each request: the checks of the request as it came from a peer,
// then the export of the library that the code names, run in this process through the
// ServedExports that the server was started with.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lan/protocol.h"
#include "lan/served_exports.h"

namespace qorv_ex::lan {

// What a request is served with.
struct ServeContext {
  int client_socket = -1;
  std::string served_key_path;       // the KeyPath of the served key
  int max_blocks = 2000;             // cap of run requests' block limits
  std::string root;                  // the folder that peers' file names are confined to
  std::string settings_file;         // the server's Setting.ini, which no peer reaches
  ServedExports* exports = nullptr;  // what the requests run
};

using RequestHandler = void (*)(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context);

class HandlerTable {
 public:
  void set(Code code, RequestHandler handler) { handlers_[std::size_t(code)] = handler; }
  RequestHandler get(std::uint8_t code) const { return handlers_[code]; }

 private:
  std::array<RequestHandler, 256> handlers_{};
};

// The handlers of every request this server answers.
const HandlerTable& served_handlers();

// The reply to one request, or nullopt when its reply size cannot be computed (the
// connection is then closed). Unknown codes get kRequestNotHandled in 2 bytes; malformed
// requests, and codes without a handler, kRequestNotHandled in the code's reply size with
// zero data.
std::optional<std::vector<std::uint8_t>> serve_request(std::span<const std::uint8_t> request,
                                                       const ServeContext& context, const HandlerTable& handlers);

// Handlers of the requests that are answered by the server itself (hello, counts, text,
// time), by the key exports, and by the exports that name files; each family registers
// its codes.
void add_server_handlers(HandlerTable& table);
void add_key_handlers(HandlerTable& table);
void add_file_handlers(HandlerTable& table);

// Info window of request 41: an opaque handle of the host and the function that puts a
// text into it (non-zero when the window took the text).
using InfoTextCallback = int (*)(void* window, const char* text);
void* info_window();
void set_info_window(void* window);
void set_info_text_callback(InfoTextCallback callback);

}  // namespace qorv_ex::lan
