// Requests that the server answers itself: the hello, the counts, texts for the info
// window, the time; and the dispatch of every request to its handler.
#include <atomic>
#include <cstdio>
#include <ctime>

#include "lan/client_list.h"
#include "keycore/result_codes.h"
#include "lan/server_handlers.h"

namespace qorv_ex::lan {

namespace {

// Set through the functions at the end and loaded by send_string for each request; atomic, so a
// setter may run on another thread while the server thread loads them.
std::atomic<void*> window{nullptr};
std::atomic<InfoTextCallback> text_callback{nullptr};

// Finds the peer's entry in the client list by its socket, which the server loop puts into the
// context before each request.
void hello(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  client_list().set_hello(context.client_socket, std::string(request.fields[0].text),
                          std::string(request.fields[1].text));
  reply.set_result(0);
  reply.set_number(0, 0);
}

void client_count(const DecodedRequest&, ReplyBuilder& reply, const ServeContext&) {
  reply.set_number(0, client_list().count());
}

void machine_count(const DecodedRequest&, ReplyBuilder& reply, const ServeContext&) {
  reply.set_number(0, client_list().machines());
}

// The callback runs on the thread that serves the request, so in the server loop the other
// connections wait until it returns. The text counts as taken only when window and callback are
// both set and the callback returns nonzero.
void send_string(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext&) {
  void* target = window.load();
  const InfoTextCallback callback = text_callback.load();
  const std::string text(request.fields[0].text);
  const bool taken = target && callback && callback(target, text.c_str()) != 0;
  reply.set_result(taken ? 0 : kServerRefused);
}

void date_time(const DecodedRequest&, ReplyBuilder& reply, const ServeContext&) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // Zeroed because all 48 bytes go into the reply, not just the text.
  char text[48] = {};
  // Numbers are not padded: 5 March 2024, 09:07:02 gives "2024-3-5 9:7:2".
  std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  reply.set_bytes(0, text, sizeof text);
}

}  // namespace

void add_server_handlers(HandlerTable& table) {
  table.set(Code::Hello, hello);
  table.set(Code::ClientCount, client_count);
  table.set(Code::MachineCount, machine_count);
  table.set(Code::SendString, send_string);
  table.set(Code::DateTime, date_time);
}

const HandlerTable& served_handlers() {
  // Built once, on the first call; later calls share the same table.
  static const HandlerTable table = [] {
    HandlerTable t;
    add_server_handlers(t);
    add_key_handlers(t);
    add_file_handlers(t);
    return t;
  }();
  return table;
}

// An empty result makes the session end the connection; an error reply keeps it open. Only a
// request whose size cannot be told gets no answer. An unknown code gets a reply of kResultSize, a
// malformed request one of the size that decoding found for it.
std::optional<std::vector<std::uint8_t>> serve_request(std::span<const std::uint8_t> request,
                                                       const ServeContext& context, const HandlerTable& handlers) {
  DecodedRequest decoded;
  switch (decode_request(request, decoded)) {
    case Verdict::Unsizable:
      return std::nullopt;
    case Verdict::UnknownCode:
      return error_reply(kResultSize, kRequestNotHandled);
    case Verdict::Malformed:
      return error_reply(decoded.reply_size, kRequestNotHandled);
    case Verdict::Ok:
      break;
  }
  const RequestHandler handler = handlers.get(request[0]);
  // A code can decode well and still have no handler in the table given.
  if (!handler) return error_reply(decoded.reply_size, kRequestNotHandled);
  ReplyBuilder reply(decoded);
  handler(decoded, reply, context);
  return reply.take();
}

void* info_window() { return window.load(); }
void set_info_window(void* w) { window.store(w); }
void set_info_text_callback(InfoTextCallback callback) { text_callback.store(callback); }

}  // namespace qorv_ex::lan
