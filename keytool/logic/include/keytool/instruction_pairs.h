// Random instruction-set pairs for the code generator: the key-side list, which is
// compiled and run in the user key, and the software-side list, which is translated into
// the publisher's code. Kind F: the software side undoes the key side; kind Z: it repeats
// it; kinds "&", "+", "-", "|": it undoes the random steps around one key call, so that
// the whole computes the plain operation on register a.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace keytool {

// Whole numbers drawn uniformly from 0 to n - 1 (n > 0).
class RandomNumbers {
 public:
  virtual ~RandomNumbers() = default;
  virtual std::uint32_t Next(std::uint32_t n) = 0;
};

// The pairs are the secret of the protection: drawn from the operating system's
// generator, never from one that a clock seeds.
class OsRandomNumbers final : public RandomNumbers {
 public:
  std::uint32_t Next(std::uint32_t n) override;
};

// F[i] is the i-th step of the key side, R[i] undoes it; F[0] and R[0] stay empty.
using StepTable = std::array<std::string, 9>;

// Eight steps on register a: rotations, and exclusive-or with b, c, d or a constant.
void RandomStepsA(StepTable& F, StepTable& R, RandomNumbers& random);
// Eight steps on all four registers, each with another register or a constant.
void RandomStepsABCD(StepTable& F, StepTable& R, RandomNumbers& random);

// kind: "&", "+", "-", "|", "F", "f", "Z" or "z"; both lists are empty for any other.
void GenerateInstructionSets(char kind, std::string& keyList, std::string& softList, RandomNumbers& random);

}  // namespace keytool
