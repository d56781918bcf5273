// The exports that compile without the master key, and the compiler errors of those that
// encipher (found before the master key is touched).
#include <gtest/gtest.h>

#include <string>

#include "masterkey/compiler/compiler_message.h"
#include "testsupport/host_9q_library.h"

namespace host_9q_test {
namespace {

using namespace testsupport;

// Runs the exports that measure, check and encipher a text, and the one that words an error, with
// no master key added, so each expected code must be settled before a key is needed. Most cases
// sit in tables of a text and its result, and enciphering cases start from a zeroed buffer that a
// refusal must leave zero. The helper joins n copies of a statement with commas: statements(9) is
// one more than a 16-byte block of two-byte codes holds.
std::string statements(int n, const std::string& statement = "a=b+1") {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? "," : "") + statement;
  return text;
}

class Host9qCompile : public ::testing::Test {
 protected:
  Host9q host;
};

TEST_F(Host9qCompile, CompiledLength) {
  const struct {
    std::string text;
    // Lengths are whole blocks: eight statements fill 16 bytes and the ninth opens a second block,
    // giving 32.
    int length;
  } cases[] = {{"", 0}, {"a=b", 16}, {statements(8), 16}, {statements(9), 32}, {"a=b,", 16}};
  for (const auto& c : cases) EXPECT_EQ(host.mycount(c.text.c_str()), c.length) << c.text;
  EXPECT_EQ(host.mycount(nullptr), 0);
}

TEST_F(Host9qCompile, CheckExpress) {
  std::int32_t line = -7;
  EXPECT_EQ(host.CheckExpress("", &line), -46);
  // The -7 put there beforehand survives, so a refusal of the empty text reports no statement.
  EXPECT_EQ(line, -7);
  EXPECT_EQ(host.CheckExpress("a=1,b=2,a+b,c=3", &line), -101);
  // Statements count from 1: a+b, which assigns nothing, is the third.
  EXPECT_EQ(line, 3);
  line = -7;
  EXPECT_EQ(host.CheckExpress((statements(20) + ",a==b to 22,end").c_str(), &line), 0);  // no limit
  EXPECT_EQ(line, -7);
  EXPECT_EQ(host.CheckExpress("a=b", nullptr), -46);
  EXPECT_EQ(host.CheckExpress(nullptr, &line), -46);
}

TEST_F(Host9qCompile, EncUseCodeCompilerErrorsComeFirst) {
  std::uint8_t out[16] = {};
  const struct {
    std::string text;
    int code;
  } cases[] = {
      {"", -103},                             // one empty statement
      {statements(9), -20},                   // all compile, but more than one block holds
      {statements(8) + ",a=b+x", -11},        // the ninth statement's own code
      {"a=1,b=300", -3},
      {std::string(256, ' ') + "a=b", -979},  // longer than the text buffer
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host.Enc_UseCode(c.text.c_str(), kCode1, kCode2, out), c.code) << c.text;
    for (std::uint8_t byte : out) EXPECT_EQ(byte, 0) << c.text;
  }
  EXPECT_EQ(host.Enc_UseCode(nullptr, kCode1, kCode2, out), -46);
  EXPECT_EQ(host.Enc_UseCode("a=b", kCode1, kCode2, nullptr), -46);
}

TEST_F(Host9qCompile, EncUseCodeExRefusalsBeforeTheMasterKey) {
  std::uint8_t out[64] = {};
  const struct {
    const char* what;
    std::string text;
    std::int32_t len;
    int code;
    std::int32_t line;  // -1: errLine untouched
  } cases[] = {
      {"empty text", "", 16, -98, -1},
      {"compile error", "a=1,b=2,c=d-x", 16, -11, 3},
      {"size without a whole half", "a=b+1", 4, -978, -1},
      {"size 256 has low byte 0", "a=b+1", 256, -978, -1},
      {"more statements than the size holds", statements(9), 16, -978, -1},
      {"statements fill more than the whole halves", statements(5), 12, -978, -1},
  };
  // A size counts only in whole 8-byte halves of its low byte, four statements to a half. Size 12
  // thus holds one half, and five statements are too many; size 16 holds eight, so nine are
  // refused.
  for (const auto& c : cases) {
    // Set anew for each case, so that -1 afterwards proves the call left it alone.
    std::int32_t line = -1;
    EXPECT_EQ(host.Enc_UseCodeEx(c.text.c_str(), kCode1, kCode2, out, c.len, &line), c.code) << c.what;
    EXPECT_EQ(line, c.line) << c.what;
    for (std::uint8_t byte : out) EXPECT_EQ(byte, 0) << c.what;
  }
  std::int32_t line = 0;
  EXPECT_EQ(host.Enc_UseCodeEx(nullptr, kCode1, kCode2, out, 16, &line), -46);
  EXPECT_EQ(host.Enc_UseCodeEx("a=b", kCode1, kCode2, nullptr, 16, &line), -46);
  EXPECT_EQ(host.Enc_UseCodeEx("a=b", kCode1, kCode2, out, 16, nullptr), -46);
}

TEST_F(Host9qCompile, ErrorMessages) {
  char buf[masterkey::compiler::kMessageBufferSize];
  for (std::int32_t code : {-974, -975, -20, -98, 0}) {
    EXPECT_EQ(host.get_errormessage(&code, buf), 0);
    // The expected text comes from the function the export itself copies from, so this checks the
    // copy and its closing zero, not the wording.
    EXPECT_EQ(std::string(buf), masterkey::compiler::compiler_message(code)) << code;
  }
  const std::int32_t code = -3;
  EXPECT_EQ(host.get_errormessage(nullptr, buf), -46);
  EXPECT_EQ(host.get_errormessage(&code, nullptr), -46);
}

}  // namespace
}  // namespace host_9q_test
