/* Checks the encryption unit (KeyUnit.c) and the limited unit GuardUnit (GuardUnit.c,
 * GuardUnit.h) generated from the C module templates, side by side in one program. */
#include <string.h>

#include "GuardUnit.h"
#include "check.h"
#include "qorv_ex.h"

/* These functions are declared by hand because no header included here declares them. C does not
   compare such declarations with definitions in another source file, so a changed signature has to
   be repeated here. */
int KeyOpen(void);
int KeyAdd(uint8_t* x, uint8_t y);
int KeyAddEx(uint8_t* x, uint8_t y, const char* keyPath);
int KeySub(uint8_t* x, uint8_t y);
int KeyAnd(uint8_t* x, uint8_t y);
int KeyOr(uint8_t* x, uint8_t y);
int KeyScramble(uint8_t v[4]);
void KeyUnscramble(uint8_t v[4]);
int KeyCheck(const uint8_t v[4]);
int KeyPresent(void);
int KeyFileIntact(void);

int main(void)
{
  char path[260] = "";
  size_t i;
  /* The Ex calls below take the path found here, so this step has to come first. */
  CHECK(FindPort(0, path) == 0, "FindPort");
  CHECK(KeyOpen() == 0, "KeyOpen");
  for (i = 0; i < PAIR_COUNT; ++i) {
    const uint8_t x = kPairs[i][0], y = kPairs[i][1];
    /* The operations change their first argument in place. Separate copies of x keep one result
       from becoming the next operand. */
    uint8_t add = x, add_ex = x, sub = x, and_ = x, or_ = x, guard = x;
    /* The operands are promoted to int, so the expected sum is cut back to a byte: 200 + 100 gives
       300, and (uint8_t)300 is 44. */
    CHECK(KeyAdd(&add, y) == 0 && add == (uint8_t)(x + y), "KeyAdd(%u, %u) = %u", x, y, add);
    CHECK(KeyAddEx(&add_ex, y, path) == 0 && add_ex == (uint8_t)(x + y), "KeyAddEx(%u, %u)", x, y);
    CHECK(KeySub(&sub, y) == 0 && sub == (uint8_t)(x - y), "KeySub(%u, %u) = %u", x, y, sub);
    CHECK(KeyAnd(&and_, y) == 0 && and_ == (x & y), "KeyAnd(%u, %u) = %u", x, y, and_);
    CHECK(KeyOr(&or_, y) == 0 && or_ == (x | y), "KeyOr(%u, %u) = %u", x, y, or_);
    CHECK(GuardUnit.Add(&guard, y) == 0 && guard == (uint8_t)(x + y), "GuardUnit.Add(%u, %u) = %u", x, y, guard);
  }
  for (i = 0; i < VALUE_COUNT; ++i) {
    uint8_t v[4];
    /* Scrambling also works in place; the copy leaves kValues[i] intact for the comparison after
       the round trip. */
    memcpy(v, kValues[i], 4);
    CHECK(KeyScramble(v) == 0, "KeyScramble(%zu)", i);
    KeyUnscramble(v);
    CHECK(memcmp(v, kValues[i], 4) == 0, "KeyUnscramble(%zu)", i);
    CHECK(KeyCheck(kValues[i]) == 1, "KeyCheck(%zu)", i);
    CHECK(GuardUnit.Check(kValues[i]) == 1, "GuardUnit.Check(%zu)", i);
    CHECK(GuardUnit.CheckEx(kValues[i], path) == 1, "GuardUnit.CheckEx(%zu)", i);
  }
  CHECK(KeyPresent() == 1, "KeyPresent");
  CHECK(KeyFileIntact() == 1, "KeyFileIntact");
  CHECK(GuardUnit.Open() == 0, "GuardUnit.Open");
  CHECK(GuardUnit.OpenEx(path) == 0, "GuardUnit.OpenEx");
  CHECK(GuardUnit.Present() == 1, "GuardUnit.Present");
  CHECK(GuardUnit.PresentEx(path) == 1, "GuardUnit.PresentEx");
  CHECK(GuardUnit.FileIntact() == 1, "GuardUnit.FileIntact");
  printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
