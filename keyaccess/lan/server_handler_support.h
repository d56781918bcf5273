// What the handlers of key requests share: reading the request's fields, confining the
// names it carries, refusing it, and running an export on its registers.
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "keycore/user_key_commands.h"
#include "keycore/result_codes.h"
#include "lan/peer_paths.h"
#include "lan/server_handlers.h"
#include "lan/server_own_files.h"

namespace qorv_ex::lan::handlers {

inline const char* key_path(const ServeContext& context) { return context.served_key_path.c_str(); }

// A field's text as a string of its own, terminated.
inline std::string text_of(const DecodedRequest& request, std::size_t field) {
  return std::string(request.fields[field].text);
}
inline std::int32_t number_of(const DecodedRequest& request, std::size_t field) {
  return request.fields[field].number;
}
inline const std::uint8_t* bytes_of(const DecodedRequest& request, std::size_t field) {
  return request.fields[field].bytes.data();
}

// The exports take a null pointer as a missing argument, and an empty vector may hand out
// one: every buffer a handler passes has a spare byte, so that a length of 0 reaches the
// export as a real, empty buffer, as it does from a local caller.
template <class T = std::uint8_t>
std::vector<T> buffer_for(std::int32_t length) {
  return std::vector<T>(std::size_t(length) + 1, T{});
}
// A copy of a bytes field (the exports take their inputs as writable or owned buffers).
inline std::vector<std::uint8_t> copy_of(const DecodedRequest& request, std::size_t field) {
  const auto bytes = request.fields[field].bytes;
  std::vector<std::uint8_t> copy = buffer_for(std::int32_t(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  return copy;
}

// The server's own files, which no peer reaches, as they are while a request is served.
inline ServerOwnFiles own_files(const ServeContext& context) { return ServerOwnFiles(context.settings_file); }

// A file or folder name from the peer, as a full name inside the server program's folder;
// nothing for a name that leaves the folder or names one of the server's own files.
inline std::optional<std::string> peer_name(const DecodedRequest& request, std::size_t field,
                                            const ServeContext& context) {
  auto name = confine_peer_name(request.fields[field].text, context.root);
  if (name && own_files(context).contains(*name)) return std::nullopt;
  return name;
}

// The request is answered with an error and zero data.
inline void refuse(ReplyBuilder& reply) { reply.set_result(kRequestNotHandled); }

// Runs an export on the request's registers (four Byte fields from `first`) and answers
// its result and the registers after the call.
template <class Call>
void run_on_registers(const DecodedRequest& request, std::size_t first, ReplyBuilder& reply, Call call) {
  keyaccess::KeyRegisters r{std::uint8_t(number_of(request, first)), std::uint8_t(number_of(request, first + 1)),
                            std::uint8_t(number_of(request, first + 2)), std::uint8_t(number_of(request, first + 3))};
  reply.set_result(call(&r.a, &r.b, &r.c, &r.d));
  reply.set_number(0, r.a);
  reply.set_number(1, r.b);
  reply.set_number(2, r.c);
  reply.set_number(3, r.d);
}

}  // namespace qorv_ex::lan::handlers
