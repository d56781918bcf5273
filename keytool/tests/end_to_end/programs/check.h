/* What the C check programs share: a failed check is printed and counted. */
#ifndef CHECK_H
#define CHECK_H

#include <stdint.h>
#include <stdio.h>

static int failures;

#define CHECK(condition, ...)              \
  do {                                     \
    if (!(condition)) {                    \
      printf("FAILED %s: ", #condition);   \
      printf(__VA_ARGS__);                 \
      printf("\n");                        \
      ++failures;                          \
    }                                      \
  } while (0)

/* Operand pairs of the operations, wrap-around in both directions included. */
static const uint8_t kPairs[][2] = {{0, 0},   {1, 255}, {255, 1},   {200, 100}, {17, 42},
                                    {128, 128}, {255, 255}, {0, 1}, {99, 200}, {170, 85}};
#define PAIR_COUNT (sizeof kPairs / sizeof kPairs[0])

/* Register values of the four-register sets. */
static const uint8_t kValues[][4] = {{0, 0, 0, 0}, {1, 2, 3, 4}, {255, 128, 64, 1}, {200, 17, 99, 3}};
#define VALUE_COUNT (sizeof kValues / sizeof kValues[0])

#endif
