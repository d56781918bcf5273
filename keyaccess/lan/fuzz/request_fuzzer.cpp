// The server's handling of what a peer sends: the input is the byte stream of one
// connection, delivered in pieces of varying size. Every reply must have the size that
// the protocol gives its request, and the session must never ask for more than a request.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lan/peer_paths.h"
#include "lan/protocol.h"
#include "lan/server_handlers.h"
#include "lan/server_session.h"

using namespace qorv_ex::lan;

namespace {

// Requests on the first key found stay away from the devices of the machine that fuzzes;
// their names are still checked.
void names_only(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  for (std::size_t i = 0; i < request.layout->request.size(); ++i)
    if (request.layout->request[i].width == 260) confine_peer_name(request.fields[i].text, context.root);
  reply.set_result(0);
}

const HandlerTable& fuzz_handlers() {
  static const HandlerTable table = [] {
    HandlerTable t = served_handlers();
    for (Code code : {Code::Cal, Code::Calculate, Code::CalText, Code::CalText2, Code::EDec, Code::EDec2,
                      Code::EDec3, Code::FindPort})
      t.set(code, names_only);
    return t;
  }();
  return table;
}

std::string& work_folder() {
  static std::string folder;
  return folder;
}

void remove_work_folder() {
  std::error_code ignored;
  if (!work_folder().empty()) std::filesystem::remove_all(work_folder(), ignored);
}

ServeContext fuzz_context() {
  static const ServeContext context = [] {
    char folder[] = "/tmp/lan_request_fuzzer.XXXXXX";
    ServeContext c;
    c.root = ::mkdtemp(folder) ? folder : "/nonexistent";
    if (c.root != "/nonexistent") {
      work_folder() = c.root;
      std::atexit(remove_work_folder);
    }
    // Only simulated keys, and none of them present.
    ::setenv("KEYSIM_DIR", c.root.c_str(), 1);
    c.served_key_path = "sim:fuzz";
    c.max_blocks = 16;
    return c;
  }();
  return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ServeContext context = fuzz_context();
  std::size_t expected_reply = 0;
  ServerSession session([&](std::span<const std::uint8_t> request) {
    DecodedRequest decoded;
    const Verdict verdict = decode_request(request, decoded);
    expected_reply = verdict == Verdict::UnknownCode ? kResultSize : decoded.reply_size;
    auto reply = serve_request(request, context, fuzz_handlers());
    if (reply && reply->size() != expected_reply) std::abort();
    if (!reply && verdict != Verdict::Unsizable) std::abort();
    return reply;
  });
  std::size_t at = 0, piece = 1;
  while (at < size && !session.ended()) {
    const std::size_t wanted = session.wanted();
    if (wanted == 0) {
      session.sent(session.output().size());
      continue;
    }
    if (wanted > 32767) std::abort();
    const std::size_t n = std::min({wanted, size - at, piece});
    session.received(data + at, n);
    at += n;
    piece = piece % 13 + 1;
  }
  return 0;
}
