// keytool's own check of instruction-set lines: assignments only, register "=" operand,
// optionally one operator and a second operand; then the compiler's check.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keytool {

class CompilerControl;

// The text without any blank and any comma.
std::string StripLine(std::string_view text);

// The line in lower case when it passes; otherwise nullopt and reason (UTF-8) is set.
std::optional<std::string> CheckExpressionLine(std::string_view line, std::string& reason);

struct GridCheck {
  std::string expressions;              // the set's InstructionText; empty on failure
  std::vector<std::string> memo_lines;  // one line per failing grid line (UTF-8)
  bool failed = false;                  // a line failed a check
  bool empty = false;                   // no line held a statement
  bool accepted() const { return !failed && !empty; }
};

// Checks every grid line (UTF-8 cells, grid order) with the own check and the compiler's.
GridCheck ValidateLines(const std::vector<std::string>& cells, CompilerControl& compiler);

}  // namespace keytool
