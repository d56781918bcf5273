// Requests that the server answers by running the library's key exports in this process,
// on the served key (or, for exports without a key path, on the first key found).
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "keyaccess/key_transport.h"
#include "keyaccess/user_key_commands.h"
#include "lan/lan_codes.h"
#include "lan/peer_paths.h"
#include "lan/server_handlers.h"
#include "lan/server_settings.h"
#include "qorv_ex.h"

namespace qorv_ex::lan {

namespace {

const char* key_path(const ServeContext& context) { return context.served_key_path.c_str(); }

// A field's text as a string of its own (the request's bytes need not stay).
std::string text_of(const DecodedRequest& request, std::size_t field) { return std::string(request.fields[field].text); }
std::int32_t number_of(const DecodedRequest& request, std::size_t field) { return request.fields[field].number; }

// A file or folder name from the peer, inside the server program's folder.
std::optional<std::string> peer_name(const DecodedRequest& request, std::size_t field, const ServeContext& context) {
  return confine_peer_name(request.fields[field].text, context.root);
}

// The request is answered with an error and zero data.
void refuse(ReplyBuilder& reply) { reply.set_result(kRequestNotHandled); }

keyaccess::KeyRegisters registers_of(const DecodedRequest& request, std::size_t first) {
  return {std::uint8_t(number_of(request, first)), std::uint8_t(number_of(request, first + 1)),
          std::uint8_t(number_of(request, first + 2)), std::uint8_t(number_of(request, first + 3))};
}

// Runs an export on the request's registers and answers its result and the registers.
template <class Call>
void run_on_registers(const DecodedRequest& request, std::size_t first, ReplyBuilder& reply, Call call) {
  keyaccess::KeyRegisters r = registers_of(request, first);
  reply.set_result(call(&r.a, &r.b, &r.c, &r.d));
  reply.set_number(0, r.a);
  reply.set_number(1, r.b);
  reply.set_number(2, r.c);
  reply.set_number(3, r.d);
}

// ---- Discovery and identity --------------------------------------------------------

void id_version(const DecodedRequest&, ReplyBuilder& reply, const ServeContext& context) {
  std::int32_t id = 0, version = 0;
  reply.set_result(GetIDVersionEx(&id, &version, key_path(context)));
  reply.set_number(0, id);
  reply.set_number(1, version);
}

void version_2(const DecodedRequest&, ReplyBuilder& reply, const ServeContext& context) {
  std::int32_t type = 0;
  reply.set_result(GetVersion_2(&type, key_path(context)) != 0 ? kServerRefused : 0);
  reply.set_number(0, type);
}

void find_port(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext&) {
  char path[keyaccess::kKeyPathSize] = {};
  reply.set_result(FindPort(request.fields[0].number, path));
  path[sizeof path - 1] = 0;
  reply.set_bytes(0, path, sizeof path);
}

// ---- Decode key and runs ------------------------------------------------------------

void e_ini(const DecodedRequest&, ReplyBuilder& reply, const ServeContext& context) {
  reply.set_result(e_Ini(key_path(context)));
}

void set_auth(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext&) {
  SetAuth(text_of(request, 0).c_str(), text_of(request, 1).c_str());
  reply.set_result(0);
}

// Cal_2 and CalculateEx_3 share their request.
template <int (*Export)(const char*, std::int32_t, std::int32_t, std::uint8_t*, std::uint8_t*, std::uint8_t*,
                        std::uint8_t*, const char*, std::int32_t)>
void file_set_run(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  const int limit = capped_block_limit(number_of(request, 7), context.max_blocks);
  run_on_registers(request, 3, reply, [&](auto a, auto b, auto c, auto d) {
    return Export(file->c_str(), number_of(request, 1), number_of(request, 2), a, b, c, d, key_path(context), limit);
  });
}

void cal(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  run_on_registers(request, 2, reply,
                   [&](auto a, auto b, auto c, auto d) { return Cal(file->c_str(), number_of(request, 1), a, b, c, d); });
}

void calculate(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext&) {
  const auto block = request.fields[0].bytes;
  run_on_registers(request, 1, reply, [&](auto a, auto b, auto c, auto d) { return Calculate(block.data(), a, b, c, d); });
}

void calculate_ex_2(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const std::int32_t length = number_of(request, 0);
  const std::vector<std::uint8_t> blocks(request.fields[1].bytes.begin(), request.fields[1].bytes.end());
  const int limit = capped_block_limit(number_of(request, 6), context.max_blocks);
  run_on_registers(request, 2, reply, [&](auto a, auto b, auto c, auto d) {
    return CalculateEx_2(blocks.data(), a, b, c, d, key_path(context), length, limit);
  });
}

void calculate_ex(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  const auto file = peer_name(request, 0, context);
  if (!file) return refuse(reply);
  run_on_registers(request, 1, reply,
                   [&](auto a, auto b, auto c, auto d) { return CalculateEx(file->c_str(), a, b, c, d, key_path(context)); });
}

}  // namespace

void add_key_handlers(HandlerTable& table) {
  table.set(Code::EIni, e_ini);
  table.set(Code::SetAuth, set_auth);
  table.set(Code::Cal2, file_set_run<Cal_2>);
  table.set(Code::CalculateEx3, file_set_run<CalculateEx_3>);
  table.set(Code::Cal, cal);
  table.set(Code::Calculate, calculate);
  table.set(Code::CalculateEx2, calculate_ex_2);
  table.set(Code::CalculateEx, calculate_ex);
  table.set(Code::IdVersion, id_version);
  table.set(Code::Version2, version_2);
  table.set(Code::FindPort, find_port);
}

}  // namespace qorv_ex::lan
