/*
 * Checks the text of each listed result code by turning its GBK bytes into UTF-8 and comparing
 * them with readable literals. Codes without a text of their own must give one shared fallback.
 * Size checks tie the texts, with their closing NUL, to the buffer length that callers provide.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

#include "masterkey/compiler/compiler_message.h"
#include "masterkey/result_codes.h"

namespace masterkey::compiler {
namespace {

std::string gbk_to_utf8(std::string_view gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no GBK converter>";
  std::string in(gbk);
  // A two-byte GBK character becomes at most three UTF-8 bytes, so three per input byte is enough
  // and iconv does not stop for lack of room.
  std::string out(in.size() * 3 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t src_left = in.size();
  size_t dst_left = out.size();
  const size_t converted = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (converted == static_cast<size_t>(-1)) return "<not GBK>";
  // iconv lowers dst_left by what it writes; without this cut the unused NULs would spoil the
  // comparison.
  out.resize(out.size() - dst_left);
  return out;
}

struct MessageCase {
  int code;
  const char* utf8;
};

class CompilerMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CompilerMessageTest, IsTheGbkFormOfTheText) {
  const std::string_view gbk = compiler_message(GetParam().code);
  EXPECT_EQ(gbk_to_utf8(gbk), GetParam().utf8);
  // A string_view promises no terminator, so the byte just past it is read to prove that the text
  // also works as a C string.
  EXPECT_EQ(gbk.data()[gbk.size()], '\0');
  EXPECT_LE(gbk.size() + 1, kMessageBufferSize);
}

constexpr const char* kOther = "其它错误。";

INSTANTIATE_TEST_SUITE_P(
    Codes, CompilerMessageTest,
    ::testing::Values(MessageCase{-3, "常量只能在0至255之间"}, MessageCase{-11, "不存在合法的寄存器符号"},
                      MessageCase{-46, "输入的表达式不能为空。"}, MessageCase{-101, "不存在=符号"},
                      MessageCase{-103, "不存在=符号"}, MessageCase{-102, "非跳转语句中不存在+-^~|&<>@符号"},
                      MessageCase{-174, "表达式左边不能均为常量"},
                      MessageCase{-175, "表达式左边的第一个变量不能为常量"},
                      MessageCase{-301, "跳转语句中但不存在==或>=或<=符号"},
                      MessageCase{-302, "跳转语句的表达式中不存在“to”符号"}, MessageCase{-303, "不存在goto符号"},
                      MessageCase{-973, "条件跳转语句中的常数只能在0-3之间"},
                      MessageCase{-974, "条件跳转语句的跳转范围只能在－7至7之间，跳转超过边界"},
                      MessageCase{-975, "goto跳转语句的跳转范围只能在－127至127之间，跳转超过边界"},
                      MessageCase{0, kOther}, MessageCase{-20, kOther}, MessageCase{-98, kOther},
                      MessageCase{kStatementTooLong, kOther}, MessageCase{kPieceTooLong, kOther},
                      MessageCase{kCodeBufferTooSmall, kOther}, MessageCase{kTextTooLong, kOther},
                      MessageCase{-92, kOther}, MessageCase{12345, kOther}));

// The goto range text takes 56 bytes in GBK, 57 with its NUL; a longer text would need larger
// buffers from callers.
TEST(CompilerMessage, LongestFillsTheCallersBufferExactly) {
  EXPECT_EQ(compiler_message(kGotoOutOfRange).size() + 1, kMessageBufferSize);
}

}  // namespace
}  // namespace masterkey::compiler
