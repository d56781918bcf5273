// Software evaluation of instruction sets on the four registers, to show beside what a
// user key computes. Knows the assignment forms only, with * / ~ besides the key's
// operators; rotations turn by one bit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace keytool {

// 0 evaluated (exactly one register written); -1 not an accepted form; -2 division or
// remainder by zero. A failing statement writes nothing.
int EvaluateExpression(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d,
                       std::string_view statement);

// Evaluates the comma-separated statements in order; 0, or the first failing code, after
// which the four registers hold new random values from 0 to 254.
int EvaluateExpressionList(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c, std::uint8_t& d,
                           std::string_view list);

}  // namespace keytool
