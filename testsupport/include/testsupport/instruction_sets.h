// Instruction sets whose run on a user key ends with the registers that the compiler's own
// evaluation gives: together they use every operation, both forms of each arithmetic one,
// every comparison with a register and with a constant, taken and not taken, jumps inside a
// block and across blocks, goto forward and back, end, and the filler of every padded set.
// The evaluation follows the text in order and ignores jumps, so a statement that a jump must
// skip is a trap instead, a goto to itself that would keep the run from ending, and a jump
// that must not be taken would skip a statement that the result depends on.
#pragma once
#include <ostream>
#include <vector>

namespace testsupport {

struct InstructionSet {
  const char* what;
  const char* text;
};

inline void PrintTo(const InstructionSet& set, std::ostream* out) { *out << set.what << ": " << set.text; }

inline const std::vector<InstructionSet>& instruction_sets() {
  static const std::vector<InstructionSet> sets = {
      {"constant forms", "a=5,b=a+3,c=b-1,d=c&6,b=a|6,c=b^255,d=7+a"},
      {"register forms", "a=200,b=55,c=a+b,d=a-b,a=c^d,b=c|d,c=a&b"},
      {"moves", "a=77,b=a,c=b,d=c,c=1"},
      {"rotations", "a=129,b=a>1,c=a<1,d=b>c,a=d<b"},
      {"arithmetic wraps", "a=250,b=a+10,c=5,d=c-6"},
      {"one statement", "d=123"},
      {"comparisons not taken",
       "a=1,b=2,a==b to 10,a==3 to 10,a!=a to 10,b!=2 to 10,a>=b to 10,b<=0 to 10,c=a+b,d=c+c"},
      {"comparisons taken",
       "a=3,b=3,a==b to 5,goto 4,a!=2 to 7,goto 6,a>=3 to 9,goto 8,a<=b to 11,goto 10,a!=d to 13,"
       "goto 12,b>=a to 15,goto 14,a==3 to 17,goto 16,b<=3 to 19,goto 18,c=a+b,end"},
      {"goto across blocks and back", "a=10,goto 9,b=a+5,end,goto 5,goto 6,goto 7,goto 8,d=a<1,goto 3"},
      {"long goto",
       "a=1,goto 24,goto 3,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,"
       "b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,c=a+a"},
      {"conditional jump back", "a=1,goto 4,b=a+2,b<=0 to 3,c=b+1"},
      {"end stops the set", "a=4,b=a+a,end,b=b+0,b=b+0,b=b+0,b=b+0,b=b+0,goto 9"},
  };
  return sets;
}

}  // namespace testsupport
