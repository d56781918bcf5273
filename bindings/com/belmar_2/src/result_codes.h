// Results of the members (16-bit, carried in the [out, retval] value).
#pragma once

namespace belmar_2::result {

constexpr int kOk = 0;
constexpr int kTooManyStatements = -20;
constexpr int kEmptyArgument = -46;
// A length or position outside its buffer, or a text longer than its buffer.
constexpr int kOutOfRange = -47;
constexpr int kCannotCreateFile = -201;
constexpr int kWriteFailed = -205;

}  // namespace belmar_2::result
