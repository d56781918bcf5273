// Requests that the server answers by running the library's key exports in this process,
// on the served key (or, for exports without a key path, on the first key found).
#include <cstring>

#include "keyaccess/key_transport.h"
#include "lan/lan_codes.h"
#include "lan/server_handlers.h"
#include "qorv_ex.h"

namespace qorv_ex::lan {

namespace {

const char* key_path(const ServeContext& context) { return context.served_key_path.c_str(); }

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

}  // namespace

void add_key_handlers(HandlerTable& table) {
  table.set(Code::IdVersion, id_version);
  table.set(Code::Version2, version_2);
  table.set(Code::FindPort, find_port);
}

}  // namespace qorv_ex::lan
