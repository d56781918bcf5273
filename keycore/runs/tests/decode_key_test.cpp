// The decode key read from memory bytes 0 to 7.
#include "keycore/runs/decode_key.h"

#include <gtest/gtest.h>

#include "keycore/hex_forms.h"

namespace keyaccess::runs {
namespace {

// Each byte is its address plus 1, so the expected keys show directly where each byte came from.
const std::uint8_t kMemory[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(DecodeKey, EachHalfIsReversed) {
  EXPECT_EQ(decode_key_from_memory(kMemory), (DecodeKey{4, 3, 2, 1, 8, 7, 6, 5}));
}

TEST(DecodeKey, TheHexTextsOfTheMemoryGiveTheSameKey) {
  // Room for eight hex digits, two for each of four bytes, and the terminating zero.
  char h1[9], h2[9];
  long_pair_to_hex(kMemory, h1, h2);
  DecodeKey from_texts{};
  hex_pair_to_bytes(h1, h2, from_texts.data());
  EXPECT_EQ(from_texts, decode_key_from_memory(kMemory));
}

TEST(DecodeKey, LoadReadsBytes0To7InTurn) {
  // Records the addresses, because the right key alone would not show the order of the reads or a
  // repeated one.
  std::vector<int> asked;
  DecodeKey key{};
  EXPECT_EQ(load_decode_key(
                [&](std::int16_t address, std::uint8_t& value) {
                  asked.push_back(address);
                  value = kMemory[address];
                  return 0;
                },
                key),
            0);
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(key, (DecodeKey{4, 3, 2, 1, 8, 7, 6, 5}));
}

// The new key must be gathered apart from the caller's and copied over only once all eight reads
// have succeeded.
TEST(DecodeKey, AFailurePartWayStopsAndKeepsTheOldKey) {
  const DecodeKey old{9, 9, 9, 9, 9, 9, 9, 9};
  DecodeKey key = old;
  int reads = 0;
  EXPECT_EQ(load_decode_key(
                [&](std::int16_t address, std::uint8_t& value) {
                  ++reads;
                  if (address == 3) return -83;
                  // Differs from the old 9s, so the three bytes read before the failure would show
                  // if they had been written straight into key.
                  value = 0x55;
                  return 0;
                },
                key),
            -83);
  // Addresses 0 to 3: the failing read is not retried and nothing after it is asked for.
  EXPECT_EQ(reads, 4);
  EXPECT_EQ(key, old);
}

}  // namespace
}  // namespace keyaccess::runs
