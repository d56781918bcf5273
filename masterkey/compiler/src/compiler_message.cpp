/*
 * Looks a result code up in a fixed table by linear search and falls back to one generic text.
 */
#include "masterkey/compiler/compiler_message.h"

#include "masterkey/result_codes.h"
#include "platform/gbk_text.h"

namespace masterkey::compiler {
namespace {

struct Message {
  int code;
  platform::GbkText text;
};

// The goto range text is the longest, 56 GBK bytes, and with its zero it fills kMessageBufferSize
// exactly. A longer text needs that constant raised too.
const Message kMessages[] = {
    {kConstantOutOfRange, platform::GbkText{"常量只能在0至255之间"}},
    {kNoRegister, platform::GbkText{"不存在合法的寄存器符号"}},
    {kEmptyExpression, platform::GbkText{"输入的表达式不能为空。"}},
    {kNoAssignmentSign, platform::GbkText{"不存在=符号"}},
    {kNoMoveSign, platform::GbkText{"不存在=符号"}},
    {kNoOperator, platform::GbkText{"非跳转语句中不存在+-^~|&<>@符号"}},
    {kBothOperandsConstant, platform::GbkText{"表达式左边不能均为常量"}},
    {kFirstOperandConstant, platform::GbkText{"表达式左边的第一个变量不能为常量"}},
    {kNoComparison, platform::GbkText{"跳转语句中但不存在==或>=或<=符号"}},
    {kNoTo, platform::GbkText{"跳转语句的表达式中不存在“to”符号"}},
    {kNoGoto, platform::GbkText{"不存在goto符号"}},
    {kJumpConstantOutOfRange, platform::GbkText{"条件跳转语句中的常数只能在0-3之间"}},
    {kJumpOutOfRange, platform::GbkText{"条件跳转语句的跳转范围只能在－7至7之间，跳转超过边界"}},
    {kGotoOutOfRange, platform::GbkText{"goto跳转语句的跳转范围只能在－127至127之间，跳转超过边界"}},
};

const platform::GbkText kOtherError{"其它错误。"};

}  // namespace

// Codes such as kStatementTooLong, kPieceTooLong and kTooManyStatements have no entry in the table
// and so reach the fallback.
std::string_view compiler_message(int code) {
  for (const Message& message : kMessages) {
    if (message.code == code) return message.text.gbk();
  }
  return kOtherError.gbk();
}

}  // namespace masterkey::compiler
