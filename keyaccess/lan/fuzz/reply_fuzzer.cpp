// The client's side of the exchange: the key exports of a connected client, each with
// output buffers of exactly the size its interface gives, against a server whose replies
// come from the input. Nothing a server sends may write past a caller's buffer.
//
// Input: one byte that chooses the call (its top bit: the server sends the rest of the
// input as it is, echo included), a 16-bit and a 32-bit argument (little-endian), then the
// server's bytes. Otherwise the server echoes every length correctly and answers each
// request with as many of its bytes as the request's reply has.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "fuzzer_options.h"
#include "lan/client_connection.h"
#include "lan/lan_state.h"
#include "lan/protocol.h"
#include "qorv_ex.h"

using namespace qorv_ex::lan;

namespace {

constexpr const char* kMaxLength = "-max_len=40000";
constexpr std::size_t kHeader = 7;

std::string& work_folder() {
  static std::string folder;
  return folder;
}

void remove_work_folder() {
  std::error_code ignored;
  if (!work_folder().empty()) std::filesystem::remove_all(work_folder(), ignored);
}

bool write_all(int fd, const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= std::size_t(sent);
  }
  return true;
}

bool read_all(int fd, std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::recv(fd, data, n, 0);
    if (got <= 0) return false;
    data += got;
    n -= std::size_t(got);
  }
  return true;
}

// A server that keeps the exchange in step and takes its replies' bytes from the input.
void answer_in_step(int fd, std::span<const std::uint8_t> replies) {
  std::size_t at = 0;
  for (;;) {
    std::uint8_t length[2];
    if (!read_all(fd, length, 2) || !write_all(fd, length, 2)) break;
    std::vector<std::uint8_t> request(std::size_t(length[0] | length[1] << 8));
    if (request.empty() || !read_all(fd, request.data(), request.size())) break;
    const CodeLayout* layout = find_layout(request[0]);
    const std::size_t size = layout ? reply_size(*layout, request).value_or(kResultSize) : kResultSize;
    const std::size_t n = std::min(size, replies.size() - at);
    if (!write_all(fd, replies.data() + at, n)) break;
    at += n;
    if (n < size) break;  // the input has ended: so has the server
  }
  ::shutdown(fd, SHUT_WR);
}

// A buffer of exactly n bytes (at least one), so that a write past it is seen.
struct Buffer {
  explicit Buffer(std::int64_t n) : bytes(std::size_t(std::max<std::int64_t>(n, 1)), 0xA5) {}
  std::uint8_t* u() { return bytes.data(); }
  char* c() { return reinterpret_cast<char*>(bytes.data()); }
  std::vector<std::uint8_t> bytes;
};

std::int16_t low16(std::int32_t v) { return std::int16_t(v); }

void call(int which, std::int16_t a, std::int32_t b) {
  const char* h1 = "11223344";
  const char* h2 = "55667788";
  const std::int64_t n = std::clamp<std::int32_t>(b, -16, 40000);  // sizes that are allocated
  std::uint8_t r[4] = {1, 2, 3, 4};
  std::int32_t x = 0, y = 0;
  const std::uint8_t block[16] = {0x0A, 1, 0x4A, 2, 0x8A, 3, 0xCA, 4};
  switch (which) {
    case 0: { Buffer out(260); FindPort(a, out.c()); break; }
    case 1: GetIDVersion(&x, &y); break;
    case 2: GetVersion_2(&x, ""); break;
    case 3: BReadEx(a, r, ""); break;
    case 4: { Buffer out(b >= 0 && b <= 40000 ? std::int64_t(b) + 1 : 1); ReadString(out.c(), a, b, ""); break; }
    case 5: { Buffer out(low16(b)); NT_ReadString(out.c(), a, b, h1, h2, ""); break; }
    case 6: { Buffer out(low16(b)); NT_BReadEx(out.u(), a, b, h1, h2, ""); break; }
    case 7: { Buffer out(255); CalText("text.ttt", out.c()); break; }
    case 8: { Buffer out(256); CalText_2(std::string(std::size_t(a & 511), 't').c_str(), "t.ttt", out.c()); break; }
    case 9: { Buffer key(16), in(16), out(16); E_Dec(key.u(), in.u(), out.u()); break; }
    case 10: { Buffer in(16), out(16); E_Dec_2(h1, h2, in.u(), out.u()); break; }
    case 11: { Buffer in(n), out(n); E_Dec_7(h1, h2, in.u(), int(n), out.u(), ""); break; }
    case 12: Cal_2("set.Exp", a, b, &r[0], &r[1], &r[2], &r[3], "", 16); break;
    case 13: IsShare(&r[0], &r[1], &r[2], &r[3], ""); break;
    case 14: { Buffer out(48); GetSystemDateTime(out.c()); break; }
    case 15: GetClientCount(); break;
    case 16: GetMachineCount(); break;
    case 17: SendString(std::string(std::size_t(std::max<std::int64_t>(n, 0)), 's').c_str()); break;
    case 18: {
      std::string list;
      for (int i = 0; i < (a & 127); ++i) list += "key-file-" + std::to_string(i) + ".9q/";
      E_Dec_3(h1, h2, list.c_str());
      break;
    }
    case 19: { Buffer blocks(n); CalculateEx_2(blocks.u(), &r[0], &r[1], &r[2], &r[3], "", int(n), a); break; }
    case 20: { Buffer data(low16(b)); NT_BWriteEx(data.u(), a, b, h1, h2, ""); break; }
    case 21: WriteString(std::string(std::size_t(std::max<std::int64_t>(n, 0)), 'w').c_str(), a, ""); break;
    case 22: NT_WriteString(std::string(std::size_t(std::max<std::int64_t>(n, 0)), 'w').c_str(), a, h1, h2, ""); break;
    case 23: E_Ex_3(h1, h2, "in.bin", "out.bin", ""); break;
    case 24: Calculate(block, &r[0], &r[1], &r[2], &r[3]); break;
    default: CalculateEx("plain.qqq", &r[0], &r[1], &r[2], &r[3], ""); break;
  }
}

constexpr int kCalls = 26;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A call runs in a folder of its own (below), so that the records of failed exchanges go
  // nowhere; what libFuzzer writes goes where it would without that.
  const std::string here = std::filesystem::current_path().string() + "/";
  lanfuzz::add_default_options(argc, argv, {kMaxLength, "-artifact_prefix=" + here});
  char folder[] = "/tmp/lan_reply_fuzzer.XXXXXX";
  if (!::mkdtemp(folder)) std::abort();
  work_folder() = folder;
  std::atexit(remove_work_folder);
  // Calls that stay local find no key.
  ::setenv("KEYSIM_DIR", folder, 1);
  if (::symlink("/dev/null", (work_folder() + "/ServerLog.txt").c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const int which = (data[0] & 0x7F) % kCalls;
  const bool as_it_is = data[0] & 0x80;
  const auto a = std::int16_t(data[1] | data[2] << 8);
  const auto b = std::int32_t(std::uint32_t(data[3]) | std::uint32_t(data[4]) << 8 | std::uint32_t(data[5]) << 16 |
                              std::uint32_t(data[6]) << 24);
  const std::span<const std::uint8_t> server_bytes(data + kHeader, size - kHeader);

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  set_socket_slot(fds[0]);
  set_client_active(true);
  std::thread server;
  if (as_it_is) {
    // The socket's buffer holds the whole input, and the client's requests besides.
    write_all(fds[1], server_bytes.data(), server_bytes.size());
    ::shutdown(fds[1], SHUT_WR);
  } else {
    server = std::thread(answer_in_step, fds[1], server_bytes);
  }
  // Failed exchanges append to ServerLog.txt in the current folder: here, a link to nothing.
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0 || ::chdir(work_folder().c_str()) != 0) std::abort();
  call(which, a, b);
  if (::fchdir(home) != 0) std::abort();
  ::close(home);
  disconnect_server();  // closes the client's end, which ends the server
  if (server.joinable()) server.join();
  ::close(fds[1]);
  return 0;
}
