// Blocks and buffers: which bytes a call writes, also when a piece fails.
#include "keycore/data_decipher.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "fake_decipherer.h"

namespace keyaccess {
namespace {

const CipherKey kKey = {1, 2, 3, 4, 5, 6, 7, 8};

// The bytes run 0x30, 0x31 and so on, so a swapped or shifted piece shows up in the comparison.
std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), std::uint8_t(0x30));
  return v;
}

TEST(DecipherBlock, WritesBothHalvesOrNothing) {
  const auto in = counting(16);
  // 0 lets both pieces pass. Only a failure of call 2 can reveal a first half copied to out too
  // early.
  for (int fail_call : {0, 1, 2}) {
    FakeDecipherer decipherer;
    decipherer.fail_call = fail_call;
    // Every deciphered byte in these tests stays below 0x60, so a remaining 0xEE means the byte
    // was not written.
    std::vector<std::uint8_t> out(16, 0xEE);
    const int rc = decipher_block(decipherer, kKey, in.data(), out.data());
    if (fail_call == 0) {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(out, FakeDecipherer::transform(kKey, in));
    } else {
      EXPECT_EQ(rc, FakeDecipherer::kFailure) << fail_call;
      EXPECT_EQ(out, std::vector<std::uint8_t>(16, 0xEE)) << fail_call;
    }
  }
}

TEST(DecipherBlock, InPlace) {
  auto buffer = counting(16);
  FakeDecipherer decipherer;
  ASSERT_EQ(decipher_block(decipherer, kKey, buffer.data(), buffer.data()), 0);
  // The expected bytes come from a fresh copy, since the call has overwritten the input.
  EXPECT_EQ(buffer, FakeDecipherer::transform(kKey, counting(16)));
}

TEST(DecipherBuffer, WholePiecesOnlyAndPartialOutputOnFailure) {
  struct Case {
    std::size_t length;
    int fail_call;
    int expected;
    std::size_t written;  // bytes of out that change
    std::size_t calls;
  };
  // In the last case the third of four calls fails: the 16 bytes before it stay written and the
  // fourth call is never made.
  const Case cases[] = {
      {20, 0, 0, 16, 2}, {7, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {32, 3, FakeDecipherer::kFailure, 16, 3},
  };
  for (const Case& c : cases) {
    const auto in = counting(32);
    // Always 32 bytes, whatever the case's length, so a write past the last whole piece is caught
    // too.
    std::vector<std::uint8_t> out(32, 0xEE);
    FakeDecipherer decipherer;
    decipherer.fail_call = c.fail_call;
    EXPECT_EQ(decipher_buffer(decipherer, kKey, in.data(), c.length, out.data()), c.expected) << c.length;
    EXPECT_EQ(decipherer.pieces.size(), c.calls) << c.length;
    const auto expected_bytes = FakeDecipherer::transform(kKey, in);
    for (std::size_t i = 0; i < out.size(); ++i)
      EXPECT_EQ(out[i], i < c.written ? expected_bytes[i] : 0xEE) << c.length << " byte " << i;
  }
}

}  // namespace
}  // namespace keyaccess
