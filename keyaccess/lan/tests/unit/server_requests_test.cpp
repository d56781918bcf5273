// The server's answers to requests as they arrive from peers, without a network.
#include <gtest/gtest.h>

#include <filesystem>

#include "lan/client_list.h"
#include "lan/lan_codes.h"
#include "lan/server_handlers.h"
#include "testsupport/block_builder.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using namespace qorv_ex::lan;
using testsupport::blocks::A;
using testsupport::blocks::add;
using testsupport::blocks::set_of;
using Bytes = std::vector<std::uint8_t>;

// A refusal keeps the full size of the code's normal reply: the result in the first two bytes, low
// byte first (0xFBBC, which is -1092 as a signed 16-bit value), and zeros after it. The size must
// be at least 2.
Bytes refused(std::size_t size) {
  Bytes reply(size, 0);
  reply[0] = 0xBC;
  reply[1] = 0xFB;
  return reply;
}

class ServerRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    keys_.add_user_key("k", 0x1234);
    context_.served_key_path = "sim:k";
    // Small on purpose: a set of four blocks then runs past the cap, while a set of two just fits.
    context_.max_blocks = 2;
    context_.root = std::filesystem::canonical(folder_.path()).string();
  }
  // The check is EXPECT because ASSERT cannot be used in a function that returns a value; if
  // encoding fails, an empty request is served and the test goes on, already marked as failed.
  std::optional<Bytes> serve(Code code, const std::vector<In>& in) {
    const auto request = encode_request(code, in);
    EXPECT_TRUE(request.has_value());
    return serve(request.value_or(Bytes{}));
  }
  std::optional<Bytes> serve(const Bytes& request) { return serve_request(request, context_, served_handlers()); }

  testsupport::SimKeys keys_;
  testsupport::ScratchDir folder_;
  ServeContext context_;
};

TEST_F(ServerRequests, UnknownMalformedAndUnsizableRequests) {
  EXPECT_EQ(serve(Bytes{5}), (Bytes{0xBC, 0xFB}));
  EXPECT_EQ(serve(Bytes{12, 1}), refused(3));
  // No reply at all here, unlike the two refusals above. A ServerSession whose handler returns
  // nullopt ends the connection.
  EXPECT_EQ(serve(Bytes{13, 0, 0, 0xFF, 0xFF}), std::nullopt);
  // A code of the protocol without a handler still gets its reply size.
  const HandlerTable none;
  EXPECT_EQ(serve_request(Bytes{43, 0, 0}, context_, none), refused(262));
}

TEST_F(ServerRequests, FileNamesOutsideTheProgramFolderAreRefused) {
  folder_.write_file("set.qqq", std::string(16, '\x0C'));
  // The accepted name comes first, to show that the request itself is sound: result 0, then the
  // four data bytes. The refusals below carry zeros in place of that data.
  const auto ok = serve(Code::CalculateEx, {"set.qqq", 1, 2, 3, 4});
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, (Bytes{0, 0, 1, 2, 3, 4}));
  // The last name goes down one folder and up two, so it leaves the root although it does not
  // begin with a parent step.
  for (const char* name : {"../set.qqq", "/etc/passwd", "C:\\set.qqq", "sub/../../x"}) {
    EXPECT_EQ(serve(Code::CalculateEx, {name, 1, 2, 3, 4}), refused(6)) << name;
    EXPECT_EQ(serve(Code::Cal2, {name, 0, 16, 1, 2, 3, 4, 1}), refused(6)) << name;
    EXPECT_EQ(serve(Code::CalculateEx3, {name, 0, 16, 1, 2, 3, 4, 1}), refused(6)) << name;
    EXPECT_EQ(serve(Code::Cal, {name, 0, 1, 2, 3, 4}), refused(6)) << name;
  }
}

TEST_F(ServerRequests, BlockLimitsAreCappedBySetting) {
  // Each block adds a different bit to A, so the value of A tells which blocks ran: 1 + 2 = 3
  // after two blocks, 15 after all four.
  const Bytes four = set_of({{add(A, A, 1)}, {add(A, A, 2)}, {add(A, A, 4)}, {add(A, A, 8)}});
  const Bytes two(four.begin(), four.begin() + 32);
  for (int limit : {0, 3, 100}) {
    const auto reply = serve(Code::CalculateEx2, {64, four.data(), 0, 0, 0, 0, limit});
    ASSERT_TRUE(reply);
    // The cast restores the sign: bytes 0x77 and 0xFB join to 0xFB77, which is 64375 unsigned and
    // -1161 as 16 bits.
    EXPECT_EQ(std::int16_t((*reply)[0] | (*reply)[1] << 8), -1161) << limit;
    EXPECT_EQ((*reply)[2], 3) << limit;  // the two blocks within the cap ran
  }
  // The same limit of 0 succeeds when the set has no more blocks than the cap, so reaching the cap
  // exactly is no error.
  const auto within = serve(Code::CalculateEx2, {32, two.data(), 0, 0, 0, 0, 0});
  EXPECT_EQ(within, (Bytes{0, 0, 3, 0, 0, 0}));
}

TEST_F(ServerRequests, HelloIsRecordedForItsConnection) {
  // The record must exist before the greeting is served, and the socket number 41 links the two.
  // The list outlives the fixture, hence the clear at the end.
  client_list().add(41, "10.1.1.1");
  context_.client_socket = 41;
  EXPECT_EQ(serve(Code::Hello, {"BOX", "00-11-22-33-44-55"}), (Bytes{0, 0, 0, 0}));
  ClientRecord record;
  ASSERT_EQ(client_list().find(1, true, record), 0);
  EXPECT_EQ(record.computer_name, "BOX");
  EXPECT_EQ(record.adapter, "00-11-22-33-44-55");
  client_list().clear();
}

}  // namespace
