#include "keytool/error_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <regex>
#include <set>
#include <string>

#include "fake_controls.h"
#include "keytool/prompt.h"
#include "keytool/result_codes.h"

namespace keytool {
namespace {

struct TextCase {
  std::int32_t code;
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.code; }

class ErrorTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorTextTable, GivesTheFixedText) {
  EXPECT_EQ(ErrorText(GetParam().code), GetParam().text);
}

const std::string kDefault = "程序运行时发生错误！如有疑问请与软件开发商联系。返回码：";

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorTextTable,
    ::testing::Values(
        TextCase{-1, "控制码错误！返回码：-1"},
        TextCase{-82, "加密锁储存器失效，该锁可能不带存储器，或读写密码不正确！返回码：-82"},
        TextCase{-83, "加密锁储存器失效，该锁可能不带存储器，或读写密码不正确！返回码：-83"},
        TextCase{-92, "计算机中没有发现QV加密锁，原因可能是无加密锁或版本不正确！返回码：-92"},
        TextCase{-102, "运算表达式中缺少“+-^~|&<>”运算符号，请修正。返回码：-102"},
        TextCase{-161, "无法取得操作加密锁所需的信号量，不能操作加密锁！返回码：-161"},
        TextCase{-257, "在Windows NT下不能打开端口，错误原因可能是未安装驱动程序，或安装驱动程序失败。返回码：-257"},
        TextCase{-10006, "当前时钟锁并未曾在本系统设置过，现在尝试使用初始密码“5A3C9E17-5A3C9E17”进行下面的操作！返回码：-10006"},
        TextCase{-10007, "获取密码失败！"},
        TextCase{-10018, "当前程序不能在光盘中运行，请将该程序目录下的所有文件拷贝到硬盘，并去除只读属性后，在硬盘中运行该程序！返回码：-10018"},
        TextCase{-10092, "计算机中没有发现QV加密锁！返回码：-10092"},
        TextCase{-10192, "计算机中没有发现主锁，无法完成下面操作！返回码：-10192"},
        TextCase{-10292, "计算机中没有发现加密锁！返回码：-10292"},
        TextCase{0, kDefault + "0"},
        TextCase{5, kDefault + "5"},
        TextCase{-1092, kDefault + "-1092"},
        TextCase{-2147483647 - 1, kDefault + "-2147483648"}));

// The codes that headers of result codes list, up to LAN sharing's, which keytool never
// receives: it is neither a LAN client nor a server.
std::set<std::int32_t> CodesOf(std::initializer_list<const char*> headers) {
  std::set<std::int32_t> codes;
  const std::regex code(R"(constexpr int k\w+ = (-\d+);)");
  for (const char* header : headers) {
    std::ifstream in(header);
    EXPECT_TRUE(in) << header;
    std::string line;
    while (std::getline(in, line) && line.find("namespace qorv_ex::lan") == std::string::npos) {
      std::smatch match;
      if (std::regex_search(line, match, code)) codes.insert(std::stoi(match[1]));
    }
  }
  return codes;
}

// Every code that the key-access library (with the Java binding and the shared core), the
// master-key library, the compiler and the compiler library can hand to keytool. The earlier
// library's and the COM server's own lists are left out, as keytool never receives their
// codes.
std::set<std::int32_t> LibraryCodes() { return CodesOf({KEY_ACCESS_RESULT_CODES, MASTER_KEY_RESULT_CODES}); }

// The codes that keytool raises itself.
std::set<std::int32_t> KeytoolCodes() { return CodesOf({KEYTOOL_RESULT_CODES}); }

void ExpectOwnTextEndingInCode(std::int32_t code) {
  const std::string text = ErrorText(code);
  const std::string ending = "返回码：" + std::to_string(code);
  EXPECT_EQ(text.rfind(kDefault, 0), std::string::npos) << code;
  ASSERT_GE(text.size(), ending.size()) << code;
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << code;
}

TEST(ErrorTexts, EveryLibraryCodeHasItsOwnTextEndingInItsCode) {
  const std::set<std::int32_t> codes = LibraryCodes();
  EXPECT_GE(codes.size(), 40u);  // both headers were read
  for (std::int32_t code : codes) ExpectOwnTextEndingInCode(code);
}

TEST(ErrorTexts, EveryTableCodeHasItsOwnTextEndingInItsCode) {
  // The table's codes that no header lists: those of the original keys' drivers and memory
  // blocks, and a compile failure that keytool's table carries but nothing raises.
  const std::int32_t others[] = {-1,   -2,   -55,  -88,  -89,  -104, -128, -192,
                                 -193, -196, -197, -198, -199, -257, -1105};
  const std::set<std::int32_t> own = KeytoolCodes();
  EXPECT_GE(own.size(), 25u);  // keytool's header was read
  std::set<std::int32_t> codes = LibraryCodes();
  codes.insert(own.begin(), own.end());
  codes.insert(std::begin(others), std::end(others));
  codes.erase(0);
  codes.erase(kPasswordUnread);  // the one text without its code, given above
  EXPECT_EQ(codes.size() + 1, 84u);  // with -10007, the whole table
  for (std::int32_t code : codes) ExpectOwnTextEndingInCode(code);
}

TEST(ErrorTexts, ShowErrorUsesAWarningBox) {
  testing::ScriptedPrompt prompt;
  ShowError(prompt, -10009);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].caption, "警告");
  EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Warning);
  EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::Ok);
  EXPECT_EQ(prompt.shown[0].text, "密匙错误，密匙码长度不正确！返回码：-10009");
}

}  // namespace
}  // namespace keytool
