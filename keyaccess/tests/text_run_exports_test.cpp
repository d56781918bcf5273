// Text runs on a simulated user key, and a key file carried from its enciphered form
// through E_Dec_3 into CalText.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "qorv_ex.h"
#include "testsupport/sim_cipher.h"
#include "testsupport/sim_keys.h"

namespace keyaccess {
namespace {

using testsupport::kSimKey;
using testsupport::kSimKeyH1;
using testsupport::kSimKeyH2;
using testsupport::sim_encipher;

// A = A ^ 0x20, then the end of the set: letters change case, a space becomes 0.
const std::string kCaseBlock("\x08\x20\x0B\x00\x0C\x00\x0C\x00\x0C\x00\x0C\x00\x0C\x00\x0C\x00", 16);
// B = B + 1, A = A + B, end.
const std::string kCountBlock("\x50\x01\x01\x01\x0B\x00\x0C\x00\x0C\x00\x0C\x00\x0C\x00\x0C\x00", 16);

class TextRunExports : public ::testing::Test {
 protected:
  void SetUp() override { keys_.add_user_key("k", 0x77); }
  testsupport::SimKeys keys_;
  testsupport::ScratchDir dir_;
};

TEST_F(TextRunExports, KeyFileRoundTrip) {
  dir_.write_file("greeting.9t", sim_encipher(kCaseBlock) + "Hello World");
  std::string list = dir_.file("greeting.9t");
  std::replace(list.begin(), list.end(), '/', '\\');
  ASSERT_EQ(E_Dec_3(kSimKeyH1, kSimKeyH2, list.c_str()), 0);
  const std::string ttt = dir_.file("greeting.ttt");
  EXPECT_EQ(dir_.read_file("greeting.ttt"), kCaseBlock + "Hello World");

  char out[260];
  std::memset(out, '#', sizeof out);
  ASSERT_EQ(CalText(ttt.c_str(), out), 0);
  EXPECT_STREQ(out, "hELLOwORLD");
  std::memset(out, '#', sizeof out);
  ASSERT_EQ(CalText_2("Key Text", ttt.c_str(), out), 0);
  EXPECT_STREQ(out, "kEYtEXT");
}

TEST_F(TextRunExports, RegistersStartAtZeroOnEveryCall) {
  dir_.write_file("count", kCountBlock + "aaa");
  char out[260];
  for (int call = 0; call < 2; ++call) {
    ASSERT_EQ(CalText(dir_.file("count").c_str(), out), 0);
    EXPECT_STREQ(out, "bcd");
    ASSERT_EQ(CalText_2("aaa", dir_.file("count").c_str(), out), 0);
    EXPECT_STREQ(out, "bcd");
  }
}

TEST_F(TextRunExports, AHeadShorterThan16BytesReadsZerosPastItsEnd) {
  // B = B + 1, A = A + B, and nothing more: the zero codes that follow change nothing.
  dir_.write_file("short", kCountBlock.substr(0, 4));
  char out[260] = "old";
  ASSERT_EQ(CalText(dir_.file("short").c_str(), out), 0);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(CalText_2("aaa", dir_.file("short").c_str(), out), 0);
  EXPECT_STREQ(out, "bcd");
}

TEST_F(TextRunExports, FailuresLeaveOutAlone) {
  dir_.write_file("count", kCountBlock + "aaa");
  char out[8] = "kept";
  EXPECT_EQ(CalText(dir_.file("missing").c_str(), out), -201);
  EXPECT_EQ(CalText_2(std::string(257, 'a').c_str(), dir_.file("count").c_str(), out), -213);
  keys_.set_faults("k", keysim::FaultSettings{.force_status = 1});
  EXPECT_EQ(CalText(dir_.file("count").c_str(), out), -95);
  EXPECT_EQ(CalText_2("a", dir_.file("count").c_str(), out), -95);
  EXPECT_STREQ(out, "kept");
  // The empty text needs no key.
  EXPECT_EQ(CalText_2("", dir_.file("count").c_str(), out), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(TextRunExports, MissingPointersAreRefused) {
  char out[8];
  EXPECT_EQ(CalText(nullptr, out), -92);
  EXPECT_EQ(CalText("file", nullptr), -92);
  EXPECT_EQ(CalText_2(nullptr, "file", out), -92);
  EXPECT_EQ(CalText_2("text", nullptr, out), -92);
}

}  // namespace
}  // namespace keyaccess
