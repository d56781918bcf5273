// The server's handling of what a peer sends: the input is the byte stream of one
// connection, delivered in pieces of varying size. Every reply must have the size that
// the protocol gives its request, and the session must never ask for more than a request.
//
// The requests reach simulated keys, so that the handlers run their exports to the end: a
// clock key is served (memory, protected area, runs, deciphering), and a key with jumps
// between blocks is the first key found (the exports without a key path). Both keys, the
// files of the served folder and the decode key are put back before every input.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzzer_options.h"
#include "keysim/key_state.h"
#include "keysim/key_store.h"
#include "lan/peer_paths.h"
#include "lan/protocol.h"
#include "lan/server_handlers.h"
#include "lan/server_session.h"
#include "library/served_library_exports.h"
#include "qorv_ex.h"

using namespace qorv_ex::lan;

namespace {

// Longer than the longest request with its length, so that inputs reach every size.
constexpr const char* kMaxLength = "-max_len=40000";

constexpr const char* kFirstKey = "a-first";
constexpr const char* kServedKey = "b-served";

struct Work {
  std::string folder;  // removed at exit
  std::string keys;    // KEYSIM_DIR, outside the served folder
  ServeContext context;
  std::vector<std::pair<std::string, std::string>> files;  // the served folder's files
  keysim::KeyState first, served;
};

Work& work() {
  static Work w;
  return w;
}

void remove_work_folder() {
  std::error_code ignored;
  if (!work().folder.empty()) std::filesystem::remove_all(work().folder, ignored);
}

// Files that the requests' names can reach: a compiled file, plain blocks, key files of
// both kinds (one in a sub-folder, for the walks), a text-run file and plain data.
std::vector<std::pair<std::string, std::string>> served_files() {
  std::string blocks;
  for (int i = 0; i < 32; ++i) blocks += char(i % 4 == 0 ? 0x0A : i * 37);
  const std::string tail = "text after the head";
  return {
      {"set.Exp", blocks + blocks},
      {"plain.qqq", blocks.substr(0, 16)},
      {"a.9q", blocks.substr(0, 16)},
      {"t.9t", blocks.substr(16) + tail},
      {"keys/sub/k.9t", blocks.substr(8, 16) + tail},
      {"keys/k.9q", blocks.substr(4, 16)},
      {"text.ttt", std::string(16, '\x0C') + tail},
      {"in.bin", blocks + "rest"},
  };
}

void put_back() {
  Work& w = work();
  keysim::write_key(keysim::state_file(w.keys, keysim::kPathPrefix + std::string(kFirstKey)), w.first);
  keysim::write_key(keysim::state_file(w.keys, w.context.served_key_path), w.served);
  for (const auto& [name, content] : w.files) {
    const std::string path = w.context.root + "/" + name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // a request may have left a read-only file there
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(content.data(), 1, content.size(), f);
      std::fclose(f);
    }
  }
  SetAuth("11223344", "55667788");
}

// Requests on the first key found stay away from a real key that the fuzzing machine may
// have (real keys come before simulated ones); their names are still checked.
void names_only(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  for (std::size_t i = 0; i < request.layout->request.size(); ++i)
    if (request.layout->request[i].width == kNameFieldWidth) confine_peer_name(request.fields[i].text, context.root);
  reply.set_result(0);
}

// Every key exchange takes a little time, and an input may hold many requests: the requests
// that would make many exchanges are answered without them (they are still decoded and
// checked), and an input serves at most kMostRequests requests, so that no input runs for
// seconds.
constexpr int kMostRequests = 12;

bool makes_many_exchanges(const DecodedRequest& request) {
  const auto& f = request.fields;
  switch (request.layout->code) {
    case Code::ReadString: return f[1].number > 32;                               // one per byte
    case Code::WriteString: return f[1].text.size() > 32;
    case Code::Cal2: case Code::EDec7: return f[2].number > 128;                  // one per 8 bytes
    case Code::EDec3: return std::count(f[2].text.begin(), f[2].text.end(), '/') > 8;  // two per file
    default: return false;
  }
}

void bounded(const DecodedRequest& request, ReplyBuilder& reply, const ServeContext& context) {
  if (makes_many_exchanges(request)) return reply.set_result(0);
  served_handlers().get(std::uint8_t(request.layout->code))(request, reply, context);
}

const HandlerTable& fuzz_handlers() {
  static const HandlerTable table = [] {
    HandlerTable t = served_handlers();
    for (Code code : {Code::ReadString, Code::WriteString, Code::Cal2, Code::EDec7, Code::EDec3}) t.set(code, bounded);
    char path[260] = {};
    if (FindPort(0, path) != 0 || std::strncmp(path, keysim::kPathPrefix, std::strlen(keysim::kPathPrefix)) != 0)
      for (Code code : {Code::Cal, Code::Calculate, Code::CalText, Code::CalText2, Code::EDec, Code::EDec2,
                        Code::EDec3, Code::FindPort})
        t.set(code, names_only);
    return t;
  }();
  return table;
}

void set_up() {
  Work& w = work();
  // Every key exchange saves a state file: in memory where the machine offers it.
  std::string folder = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  folder += "/lan_request_fuzzer.XXXXXX";
  if (!::mkdtemp(folder.data())) std::abort();
  w.folder = folder;
  std::atexit(remove_work_folder);
  w.keys = w.folder + "/keys";
  w.context.root = w.folder + "/program";
  std::filesystem::create_directories(w.keys);
  std::filesystem::create_directories(w.context.root + "/keys/sub");
  ::setenv("KEYSIM_DIR", w.keys.c_str(), 1);
  w.context.served_key_path = keysim::kPathPrefix + std::string(kServedKey);
  w.context.max_blocks = 16;
  w.context.exports = &qorv_ex::served_library_exports();
  w.first = keysim::make_user_key(0x0F1257, keysim::kUserKeyVersion, keysim::kJumpKeyType);
  keysim::provision_custom_key(w.first, 0x11223344, 0x55667788);
  w.served = keysim::make_user_key(0x5E4E5, keysim::kUserKeyVersion, keysim::kClockKeyType);
  keysim::provision_custom_key(w.served, 0x11223344, 0x55667788);
  w.files = served_files();
  put_back();
  fuzz_handlers();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  lanfuzz::add_default_options(argc, argv, {kMaxLength});
  set_up();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  put_back();
  const ServeContext& context = work().context;
  std::size_t expected_reply = 0;
  int served = 0;
  ServerSession session([&](std::span<const std::uint8_t> request) {
    ++served;
    DecodedRequest decoded;
    const Verdict verdict = decode_request(request, decoded);
    expected_reply = verdict == Verdict::UnknownCode ? kResultSize : decoded.reply_size;
    auto reply = serve_request(request, context, fuzz_handlers());
    if (reply && reply->size() != expected_reply) std::abort();
    if (!reply && verdict != Verdict::Unsizable) std::abort();
    return reply;
  });
  std::size_t at = 0, piece = 1;
  while (at < size && !session.ended() && served < kMostRequests) {
    const std::size_t wanted = session.wanted();
    if (wanted == 0) {
      session.sent(session.output().size());
      continue;
    }
    if (wanted > kMaxRequestLength) std::abort();
    const std::size_t n = std::min({wanted, size - at, piece});
    session.received(data + at, n);
    at += n;
    piece = piece % 13 + 1;
  }
  return 0;
}
