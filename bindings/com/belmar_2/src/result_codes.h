// Results of the members (16-bit, carried in the [out, retval] value).
#pragma once
#include "masterkey/result_codes.h"

namespace belmar_2::result {

constexpr int kOk = masterkey::compiler::kOk;
constexpr int kTooManyStatements = masterkey::compiler::kTooManyStatements;
constexpr int kEmptyArgument = masterkey::compiler::kEmptyExpression;
// A text argument longer than the buffer it is converted into (or whose compiled length
// does not fit 16 bits).
constexpr int kTextTooLong = masterkey::compiler::kTextTooLong;
// An Enc_UseCode_2 length that is not a whole number of halves within 16 bits, or that
// cannot hold the codes of the statements.
constexpr int kCodeBufferTooSmall = masterkey::compiler::kCodeBufferTooSmall;
// A GetData position outside the GetData buffer, or no buffer.
constexpr int kOutsideBuffer = -47;
constexpr int kCannotCreateFile = -201;
constexpr int kWriteFailed = -205;

}  // namespace belmar_2::result
