/*
 * Checks how a statement text becomes a 16-byte block and how that block is enciphered in two
 * halves. The fixture's fake compiler and master key make each byte predictable. Their counters
 * show how often the master key was held and whether the link was released.
 */
#include "instruction_block.h"

#include "member_fixture.h"

namespace belmar_2 {
namespace {

class InstructionBlockTest : public testing_support::MemberFixture {};

TEST_F(InstructionBlockTest, CodesThenFiller) {
  InstructionBlock block{};
  ASSERT_EQ(compile_block(compiler, "a=1,b=a+2", block), 0);
  // b=a+2 gives 0x40 * 1 + 2 = 0x42 with value 1 + 2 = 3. Filler starts at index 4, hence 0xF4.
  const InstructionBlock expected = {0x01, 1,    0x42, 3,    0x0C, 0xF4, 0x0C, 0xF6,
                                     0x0C, 0xF8, 0x0C, 0xFA, 0x0C, 0xFC, 0x0C, 0xFE};
  EXPECT_EQ(block, expected);
}

TEST_F(InstructionBlockTest, AtMostEightStatements) {
  InstructionBlock block{};
  EXPECT_EQ(compile_block(compiler, "a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1", block), 0);
  EXPECT_EQ(compile_block(compiler, "a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1", block), -20);
  // The ninth statement is itself wrong, and its own error wins over the -20 for too many.
  EXPECT_EQ(compile_block(compiler, "a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=x", block), -11);
}

TEST_F(InstructionBlockTest, HalvesEachUnderTheirOwnHold) {
  const InstructionBlock block = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  InstructionBlock out{};
  int halves = -1;
  ASSERT_EQ(encipher_block(master_key, 0x01020304, 0xA0B0C0D0, block, out, halves), 0);
  EXPECT_EQ(halves, 2);
  const auto expected = enciphered({block.begin(), block.end()}, 0x01020304, 0xA0B0C0D0);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin()));
  EXPECT_EQ(master_key.holds, 2);
  EXPECT_EQ(master_key.live_links, 0);
}

TEST_F(InstructionBlockTest, FailingHalfStopsAndLibraryIsReleased) {
  const InstructionBlock block{};
  InstructionBlock out{};
  int halves = -1;
  master_key.config.fail_from_half = 1;
  EXPECT_EQ(encipher_block(master_key, 1, 2, block, out, halves), -95);
  EXPECT_EQ(halves, 1);
  EXPECT_TRUE(std::all_of(out.begin() + 8, out.end(), [](auto b) { return b == 0; }));
  EXPECT_EQ(master_key.live_links, 0);

  // halves still holds 1 from the call above, so the 0 expected below shows that it is reset even
  // when binding fails.
  master_key.config.bind_code = -92;
  EXPECT_EQ(encipher_block(master_key, 1, 2, block, out, halves), -92);
  EXPECT_EQ(halves, 0);
}

}  // namespace
}  // namespace belmar_2
