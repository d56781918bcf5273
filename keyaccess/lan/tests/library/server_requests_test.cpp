// The server's answers to requests as they arrive from peers, without a network, running
// the library's own exports on simulated keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "lan/client_list.h"
#include "keycore/result_codes.h"
#include "lan/server_handlers.h"
#include "library/served_library_exports.h"
#include "qorv_ex.h"
#include "testsupport/block_builder.h"
#include "testsupport/scratch_dir.h"
#include "testsupport/sim_keys.h"

namespace {

using namespace qorv_ex::lan;
using testsupport::blocks::A;
using testsupport::blocks::add;
using testsupport::blocks::set_of;
using Bytes = std::vector<std::uint8_t>;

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
    context_.max_blocks = 2;
    context_.root = std::filesystem::canonical(folder_.path()).string();
    context_.exports = &qorv_ex::served_library_exports();
  }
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
  EXPECT_EQ(serve(Bytes{13, 0, 0, 0xFF, 0xFF}), std::nullopt);
  // A code of the protocol without a handler still gets its reply size.
  const HandlerTable none;
  EXPECT_EQ(serve_request(Bytes{43, 0, 0}, context_, none), refused(262));
}

TEST_F(ServerRequests, FileNamesOutsideTheProgramFolderAreRefused) {
  folder_.write_file("set.qqq", std::string(16, '\x0C'));
  const auto ok = serve(Code::CalculateEx, {"set.qqq", 1, 2, 3, 4});
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, (Bytes{0, 0, 1, 2, 3, 4}));
  for (const char* name : {"../set.qqq", "/etc/passwd", "C:\\set.qqq", "sub/../../x"}) {
    EXPECT_EQ(serve(Code::CalculateEx, {name, 1, 2, 3, 4}), refused(6)) << name;
    EXPECT_EQ(serve(Code::Cal2, {name, 0, 16, 1, 2, 3, 4, 1}), refused(6)) << name;
    EXPECT_EQ(serve(Code::CalculateEx3, {name, 0, 16, 1, 2, 3, 4, 1}), refused(6)) << name;
    EXPECT_EQ(serve(Code::Cal, {name, 0, 1, 2, 3, 4}), refused(6)) << name;
  }
}

TEST_F(ServerRequests, ListEntriesOutsideTheProgramFolderRefuseTheList) {
  folder_.write_file("a.9q", std::string(16, 'a'));
  for (const char* list : {" a.9q / ../b.9q", "a.9q/\\etc\\b.9q", "a.9q/sub/../../b.9q"}) {
    EXPECT_EQ(serve(Code::EDec3, {"1", "2", list}), refused(2)) << list;
    EXPECT_FALSE(std::filesystem::exists(folder_.file("a.qqq"))) << list;
  }
  EXPECT_EQ(serve(Code::EDec3, {"1", "2", " a.9q /"}), (Bytes{0x37, 0xFF}));  // -201 for the empty last entry
  EXPECT_TRUE(std::filesystem::exists(folder_.file("a.qqq")));
}

// A served walk takes only what lies inside the folder: a key file reached through a link
// that leads out is neither read nor deciphered into the folder.
TEST_F(ServerRequests, FolderWalksStayInsideTheFolder) {
  testsupport::ScratchDir outside;
  outside.write_file("secret.9t", std::string(16, 's') + "secret tail");
  outside.write_file("secret.9q", std::string(16, 'q'));
  std::filesystem::create_directory(folder_.file("keys"));
  folder_.write_file("keys/in.9t", std::string(16, 'i'));
  folder_.write_file("shared.9q", std::string(16, 'h'));
  std::filesystem::create_symlink(outside.file("secret.9t"), folder_.file("keys/out.9t"));
  std::filesystem::create_symlink(outside.file("secret.9q"), folder_.file("keys/out.9q"));
  std::filesystem::create_symlink(folder_.file("shared.9q"), folder_.file("keys/linked.9q"));
  const std::pair<const char*, std::vector<In>> walks[] = {
      {"E_Ex_1", {"1", "2", "keys"}},
      {"E_Ex_2", {3, "keys"}},
  };
  for (const auto& [what, args] : walks) {
    const auto reply = serve(what == std::string("E_Ex_1") ? Code::EEx1 : Code::EEx2, args);
    EXPECT_EQ(reply, (Bytes{0, 0})) << what;
    EXPECT_TRUE(std::filesystem::exists(folder_.file("keys/in.ttt"))) << what;
    EXPECT_TRUE(std::filesystem::exists(folder_.file("keys/linked.qqq"))) << what;  // a link that stays inside
    EXPECT_FALSE(std::filesystem::exists(folder_.file("keys/out.ttt"))) << what;
    EXPECT_FALSE(std::filesystem::exists(folder_.file("keys/out.qqq"))) << what;
    std::filesystem::remove(folder_.file("keys/in.ttt"));
    std::filesystem::remove(folder_.file("keys/linked.qqq"));
  }
}

// Whatever a request names, the server's own files are neither read nor written: here its
// settings (named like a key file's output) and any file named like a shared library, also
// through a link. The program, its log and its libraries are checked end to end.
TEST_F(ServerRequests, TheServersOwnFilesAreOutOfReach) {
  context_.settings_file = folder_.file("conf.ttt");
  folder_.write_file("conf.ttt", "settings");
  folder_.write_file("conf.9t", std::string(16, 'c'));
  folder_.write_file("libkey.so.1", "library");
  folder_.write_file("data.bin", std::string(16, 'd'));
  std::filesystem::create_symlink("conf.ttt", folder_.file("alias"));
  for (const char* own : {"conf.ttt", "alias", "libkey.so.1", "LIBNEW.SO"}) {
    EXPECT_EQ(serve(Code::EEx3, {"1", "2", "data.bin", own}), refused(2)) << own;
    EXPECT_EQ(serve(Code::EEx3, {"1", "2", own, "out.bin"}), refused(2)) << own;
    EXPECT_EQ(serve(Code::EEx4, {0, own, "out.bin"}), refused(2)) << own;
    EXPECT_EQ(serve(Code::CalText, {own}), refused(262)) << own;
    EXPECT_EQ(serve(Code::Cal2, {own, 0, 16, 1, 2, 3, 4, 1}), refused(6)) << own;
  }
  // A key file whose output would be one of them: refused in a list, passed over in a walk.
  EXPECT_EQ(serve(Code::EDec3, {"1", "2", "conf.9t"}), refused(2));
  EXPECT_EQ(serve(Code::EEx1, {"1", "2", ""}), (Bytes{0, 0}));
  EXPECT_EQ(folder_.read_file("conf.ttt"), "settings");
  EXPECT_EQ(folder_.read_file("libkey.so.1"), "library");
  EXPECT_FALSE(std::filesystem::exists(folder_.file("LIBNEW.SO")));
  EXPECT_FALSE(std::filesystem::exists(folder_.file("out.bin")));
  // Other names in the folder are served as before.
  EXPECT_EQ(serve(Code::EEx3, {"1", "2", "data.bin", "out.bin"}), (Bytes{0, 0}));
}

// A length of 0 reaches the export as an empty buffer, never as a missing one.
TEST_F(ServerRequests, EmptyTransfersAnswerAsLocalCallsDo) {
  keys_.add_user_key("clock", 0x66, 16, 6);
  context_.served_key_path = "sim:clock";
  const std::uint8_t none[1] = {};
  EXPECT_EQ(NT_BReadEx(const_cast<std::uint8_t*>(none), 0, 0, "5A3C9E17", "5A3C9E17", "sim:clock"), 0);
  EXPECT_EQ(NT_BWriteEx(none, 0, 0, "5A3C9E17", "5A3C9E17", "sim:clock"), 0);
  const std::pair<Code, std::vector<In>> cases[] = {
      {Code::NtBReadEx, {0, 0, "5A3C9E17", "5A3C9E17"}},
      {Code::NtBWriteEx, {0, 0, "5A3C9E17", "5A3C9E17", none}},
      {Code::NtReadString, {0, 0, "5A3C9E17", "5A3C9E17"}},
      {Code::ReadString, {0, 0}},
      {Code::EDec7, {"1", "2", 0, none}},
  };
  for (const auto& [code, args] : cases) EXPECT_EQ(serve(code, args), (Bytes{0, 0})) << int(code);
}

TEST_F(ServerRequests, BlockLimitsAreCappedBySetting) {
  const Bytes four = set_of({{add(A, A, 1)}, {add(A, A, 2)}, {add(A, A, 4)}, {add(A, A, 8)}});
  const Bytes two(four.begin(), four.begin() + 32);
  for (int limit : {0, 3, 100}) {
    const auto reply = serve(Code::CalculateEx2, {64, four.data(), 0, 0, 0, 0, limit});
    ASSERT_TRUE(reply);
    EXPECT_EQ(std::int16_t((*reply)[0] | (*reply)[1] << 8), -1161) << limit;
    EXPECT_EQ((*reply)[2], 3) << limit;  // the two blocks within the cap ran
  }
  const auto within = serve(Code::CalculateEx2, {32, two.data(), 0, 0, 0, 0, 0});
  EXPECT_EQ(within, (Bytes{0, 0, 3, 0, 0, 0}));
}

TEST_F(ServerRequests, HelloIsRecordedForItsConnection) {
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
