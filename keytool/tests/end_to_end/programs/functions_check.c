/* Checks the functions generated from every C function template against what their notes
 * promise. "right": on the user key of the custom key; "wrong": on a user key of another
 * custom key; "tampered": after the compiled file was changed. */
#include <string.h>

#include "check.h"
#include "qorv_ex.h"

/* Runs functions generated for a key and compares their results with the same work done in plain
   C. main finds the key's path and opens the key both with and without that path, then its first
   argument picks which checks follow. The prototypes are written out by hand, so they must stay in
   step with the generated definitions they link to. A failed check only raises the shared failure
   count, so one run reports every mismatch before the exit code tells the outcome. */
int KeyOpen(void);
int KeyOpenEx(const char* keyPath);
int KeyAnd(uint8_t* x, uint8_t y);
int KeyAndEx(uint8_t* x, uint8_t y, const char* keyPath);
int KeyAdd(uint8_t* x, uint8_t y);
int KeyAddEx(uint8_t* x, uint8_t y, const char* keyPath);
int KeySub(uint8_t* x, uint8_t y);
int KeySubEx(uint8_t* x, uint8_t y, const char* keyPath);
int KeyOr(uint8_t* x, uint8_t y);
int KeyOrEx(uint8_t* x, uint8_t y, const char* keyPath);
int KeyScramble(uint8_t v[4]);
int KeyScrambleEx(uint8_t v[4], const char* keyPath);
void KeyUnscramble(uint8_t v[4]);
int KeyCheck(const uint8_t v[4]);
int KeyCheckEx(const uint8_t v[4], const char* keyPath);
int KeyCheckInKey(uint8_t v[4], const char* keyPath);
void KeyCheckInSoftware(uint8_t v[4]);
int KeyPresent(void);
int KeyPresentEx(const char* keyPath);
int KeyFileIntact(void);

typedef int (*Operation)(uint8_t*, uint8_t);
typedef int (*OperationEx)(uint8_t*, uint8_t, const char*);

static uint8_t And(uint8_t x, uint8_t y) { return (uint8_t)(x & y); }
/* The cast keeps the low eight bits: 200 + 100 gives 44 here, and in Sub 1 - 255 gives 2. */
static uint8_t Add(uint8_t x, uint8_t y) { return (uint8_t)(x + y); }
static uint8_t Sub(uint8_t x, uint8_t y) { return (uint8_t)(x - y); }
static uint8_t Or(uint8_t x, uint8_t y) { return (uint8_t)(x | y); }

/* Another two-operand function needs only a row here; the name serves the failure messages. */
static const struct {
  const char* name;
  Operation key;
  OperationEx key_ex;
  uint8_t (*plain)(uint8_t, uint8_t);
} kOperations[] = {
    {"KeyAnd", KeyAnd, KeyAndEx, And},
    {"KeyAdd", KeyAdd, KeyAddEx, Add},
    {"KeySub", KeySub, KeySubEx, Sub},
    {"KeyOr", KeyOr, KeyOrEx, Or},
};

static void CheckRightKey(const char* path)
{
  size_t o, i;
  for (o = 0; o < sizeof kOperations / sizeof kOperations[0]; ++o) {
    for (i = 0; i < PAIR_COUNT; ++i) {
      const uint8_t x = kPairs[i][0], y = kPairs[i][1], expected = kOperations[o].plain(x, y);
      /* The operations overwrite their first operand, so each variant starts from its own copy of
         x. */
      uint8_t r = x, r_ex = x;
      const int rc = kOperations[o].key(&r, y), rc_ex = kOperations[o].key_ex(&r_ex, y, path);
      CHECK(rc == 0 && r == expected, "%s(%u, %u): rc %d, %u instead of %u", kOperations[o].name, x, y, rc, r,
            expected);
      CHECK(rc_ex == 0 && r_ex == expected, "%sEx(%u, %u): rc %d, %u", kOperations[o].name, x, y, rc_ex, r_ex);
    }
  }
  for (i = 0; i < VALUE_COUNT; ++i) {
    uint8_t v[4], key[4], soft[4];
    int rc;
    memcpy(v, kValues[i], 4);
    rc = KeyScramble(v);
    CHECK(rc == 0, "KeyScramble: %d", rc);
    KeyUnscramble(v);
    CHECK(memcmp(v, kValues[i], 4) == 0, "KeyUnscramble(KeyScramble(%zu)) gives %u %u %u %u", i, v[0], v[1], v[2],
          v[3]);
    /* Scrambling works in place, so v is refilled to keep this round trip independent of the one
       before. */
    memcpy(v, kValues[i], 4);
    rc = KeyScrambleEx(v, path);
    KeyUnscramble(v);
    CHECK(rc == 0 && memcmp(v, kValues[i], 4) == 0, "KeyScrambleEx %zu: %d", i, rc);

    memcpy(key, kValues[i], 4);
    memcpy(soft, kValues[i], 4);
    /* Both start from the same four bytes and must end equal, which ties the key's calculation to
       its software twin. */
    rc = KeyCheckInKey(key, path);
    KeyCheckInSoftware(soft);
    CHECK(rc == 0 && memcmp(key, soft, 4) == 0, "KeyCheck %zu: key %u %u %u %u, software %u %u %u %u", i, key[0],
          key[1], key[2], key[3], soft[0], soft[1], soft[2], soft[3]);
    /* These checks answer 1 for success, unlike the operations above, which return 0. */
    CHECK(KeyCheck(kValues[i]) == 1, "KeyCheck(%zu)", i);
    CHECK(KeyCheckEx(kValues[i], path) == 1, "KeyCheckEx(%zu)", i);
  }
  CHECK(KeyPresent() == 1, "KeyPresent");
  CHECK(KeyPresentEx(path) == 1, "KeyPresentEx");
  CHECK(KeyFileIntact() == 1, "KeyFileIntact");
}

int main(int argc, char** argv)
{
  const char* mode = argc > 1 ? argv[1] : "right";
  char path[260] = "";
  int rc = FindPort(0, path);
  CHECK(rc == 0, "FindPort: %d", rc);
  CHECK(KeyOpenEx(path) == 0, "KeyOpenEx");
  CHECK(KeyOpen() == 0, "KeyOpen");
  if (strcmp(mode, "right") == 0) {
    CheckRightKey(path);
  } else if (strcmp(mode, "wrong") == 0) {
    /* Comparing with 1 accepts an error code as well as a plain 0. */
    CHECK(KeyPresent() != 1, "KeyPresent with another key");
    CHECK(KeyCheck(kValues[1]) != 1, "KeyCheck with another key");
    CHECK(KeyFileIntact() == 1, "KeyFileIntact");
  } else {
    /* Any mode other than the two above ends up here. */
    CHECK(KeyFileIntact() == 0, "KeyFileIntact of a changed file");
  }
  printf("%d failed\n", failures);
  /* The count itself would not do as exit code: only its low eight bits survive, so 256 failures
     would read as 0. */
  return failures == 0 ? 0 : 1;
}
