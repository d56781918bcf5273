// The server's handlers run what a request names through the ServedExports they are given,
// with the served key's path and the confined file name; a refused request reaches nothing.
#include "lan/served_exports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_served_exports.h"
#include "lan/server_handlers.h"
#include "testsupport/scratch_dir.h"

namespace {

using namespace qorv_ex::lan;
using Bytes = std::vector<std::uint8_t>;

// Passes encoded requests straight to serve_request and lets a fake record the exports that the
// handlers call. SetUp gives the context the served key's path, the scratch folder as root and the
// fake; serve then encodes a request and returns the reply bytes. The tests check both the reply
// and what reached the fake.
class ServedExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.served_key_path = "sim:served";
    context_.root = std::filesystem::canonical(folder_.path()).string();
    context_.exports = &exports_;
  }
  std::optional<Bytes> serve(Code code, const std::vector<In>& in) {
    const auto request = encode_request(code, in);
    EXPECT_TRUE(request.has_value());
    return serve_request(request.value_or(Bytes{}), context_, served_handlers());
  }

  testsupport::ScratchDir folder_;
  fakes::FakeServedExports exports_;
  ServeContext context_;
};

TEST_F(ServedExportsTest, RequestsRunTheExportsTheyName) {
  // After the zero result come the id 0x01020304 and the version 16, both low byte first.
  EXPECT_EQ(serve(Code::IdVersion, {}), (Bytes{0, 0, 4, 3, 2, 1, 16, 0}));
  folder_.write_file("set.qqq", "");
  EXPECT_EQ(serve(Code::CalculateEx, {"set.qqq", 1, 2, 3, 4}), (Bytes{0, 0, 2, 3, 4, 5}));
  ASSERT_EQ(exports_.seen.size(), 2u);
  EXPECT_EQ(exports_.seen[0].name, "GetIDVersionEx");
  EXPECT_EQ(exports_.seen[0].argument, "sim:served");
  EXPECT_EQ(exports_.seen[1].name, "CalculateEx");
  EXPECT_EQ(exports_.seen[1].argument, context_.root + "/set.qqq");
}

TEST_F(ServedExportsTest, ARefusedRequestRunsNothing) {
  // The name leaves the root, so the reply keeps its six bytes but holds only the refusal result,
  // -1092, and zeros.
  EXPECT_EQ(serve(Code::CalculateEx, {"../set.qqq", 1, 2, 3, 4}), (Bytes{0xBC, 0xFB, 0, 0, 0, 0}));
  EXPECT_EQ(serve(Code::SetKeyPassword, {"1", "2", "3", "4", 8}), (Bytes{0xBC, 0xFB}));
  // The replies alone wouldn't show whether an export had run before the refusal.
  EXPECT_TRUE(exports_.seen.empty());
}

}  // namespace
