#include "keytool/instruction_pairs.h"

#include <limits>
#include <span>

#include "keytool/os_random.h"

namespace keytool {
namespace {

// One row of a step table: a rotation ('>' or '<'), an exclusive-or with a register
// ('^' and its letter) or with a random constant ('^' and no letter).
struct Step {
  char target;
  char operation;
  char operand;
};

constexpr Step kStepsA[12] = {
    {'a', '>', 0},   {'a', '>', 0},   {'a', '<', 0},   {'a', '<', 0},   {'a', '^', 'b'}, {'a', '^', 'c'},
    {'a', '^', 'd'}, {'a', '^', 0},   {'a', '^', 0},   {'a', '>', 0},   {'a', '<', 0},   {'a', '^', 0},
};

constexpr Step kStepsABCD[24] = {
    {'a', '>', 0}, {'a', '<', 0}, {'a', '^', 'b'}, {'a', '^', 'c'}, {'a', '^', 'd'}, {'a', '^', 0},
    {'b', '>', 0}, {'b', '<', 0}, {'b', '^', 'a'}, {'b', '^', 'c'}, {'b', '^', 'd'}, {'b', '^', 0},
    {'c', '>', 0}, {'c', '<', 0}, {'c', '^', 'b'}, {'c', '^', 'a'}, {'c', '^', 'd'}, {'c', '^', 0},
    {'d', '>', 0}, {'d', '<', 0}, {'d', '^', 'b'}, {'d', '^', 'c'}, {'d', '^', 'a'}, {'d', '^', 0},
};

std::string Statement(char target, char operation, const std::string& operand) {
  return std::string{target, '=', target, operation} + operand;
}

// Fills F[1..8] and R[1..8] from the table. A candidate is drawn again (a constant with a
// new value) while the step before it is its own undo step, so that no step undoes the
// one before it and no exclusive-or comes twice in a row.
void FillSteps(std::span<const Step> table, StepTable& F, StepTable& R, RandomNumbers& random) {
  for (int i = 1; i <= 8; ++i) {
    do {
      const Step& step = table[random.Next(static_cast<std::uint32_t>(table.size()))];
      if (step.operation == '^') {
        const std::string operand = step.operand ? std::string(1, step.operand) : std::to_string(random.Next(255));
        F[i] = R[i] = Statement(step.target, '^', operand);
      } else {
        const char undo = step.operation == '>' ? '<' : '>';
        F[i] = Statement(step.target, step.operation, "1");
        R[i] = Statement(step.target, undo, "1");
      }
    } while (R[i] == F[i - 1]);
  }
}

std::string Join(const std::string& list, const std::string& statement) {
  return list.empty() ? statement : list + "," + statement;
}

}  // namespace

std::uint32_t OsRandomNumbers::Next(std::uint32_t n) {
  // Values from the top, incomplete stretch of the 32-bit range are drawn again, so that
  // every result is equally likely.
  const std::uint32_t limit = std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % n;
  std::uint32_t value;
  do OsRandomBytes(&value, sizeof value);
  while (value >= limit);
  return value % n;
}

void RandomStepsA(StepTable& F, StepTable& R, RandomNumbers& random) { FillSteps(kStepsA, F, R, random); }

void RandomStepsABCD(StepTable& F, StepTable& R, RandomNumbers& random) { FillSteps(kStepsABCD, F, R, random); }

void GenerateInstructionSets(char kind, std::string& keyList, std::string& softList, RandomNumbers& random) {
  keyList.clear();
  softList.clear();
  StepTable F{}, R{};
  switch (kind) {
    case 'F':
    case 'f':
    case 'Z':
    case 'z': {
      RandomStepsABCD(F, R, random);
      for (int i = 1; i <= 8; ++i) keyList = Join(keyList, F[i]);
      if (kind == 'Z' || kind == 'z') {
        softList = keyList;
      } else {
        for (int i = 8; i >= 1; --i) softList = Join(softList, R[i]);
      }
      return;
    }
    case '&':
    case '+':
    case '-':
    case '|': {
      RandomStepsA(F, R, random);
      const int p = static_cast<int>(random.Next(8)) + 1;
      F[p] = std::string("a=a") + kind + "b";
      for (int i = 1; i <= 8; ++i) keyList = Join(keyList, F[i]);
      for (int i = p - 1; i >= 1; --i) softList = Join(softList, R[i]);
      softList = Join(softList, F[p]);
      for (int i = 8; i > p; --i) softList = Join(softList, R[i]);
      return;
    }
    default:
      return;
  }
}

}  // namespace keytool
