/*
 * These tests drive SoftEnc2Members against the fixture's configurable master key and compare its
 * results with values worked out independently. A run of enc_use_code compiles the text, pads the
 * code to one 16-byte block and has the master key encipher it half by half, after which
 * dec_data() gives the block as four words. The fixture's counters show how often the master key
 * was bound or held.
 */
#include "soft_enc_2_members.h"

#include "member_fixture.h"

namespace belmar_2 {
namespace {

class SoftEnc2MembersTest : public testing_support::MemberFixture {
 protected:
  // The DecData words of a block enciphered under (k1, k2).
  static DecData words_of(const std::vector<std::uint8_t>& block) {
    // The first byte is the highest: 01 01 41 02 gives 0x01014102. Each byte is widened to
    // unsigned before its shift, because a byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    auto word = [&](std::size_t at) {
      return static_cast<std::int32_t>(std::uint32_t{block[at]} << 24 |
                                       std::uint32_t{block[at + 1]} << 16 |
                                       std::uint32_t{block[at + 2]} << 8 | block[at + 3]);
    };
    return {word(0), word(4), word(8), word(12)};
  }

  SoftEnc2Members members{state, services};
};

TEST_F(SoftEnc2MembersTest, IdentityOfTheMasterKey) {
  master_key.config.version = 0x30011;
  EXPECT_EQ(members.id(), 0x12345678);
  EXPECT_EQ(members.version(), 17);  // the low 16 bits
  EXPECT_EQ(master_key.live_links, 0);
}

TEST_F(SoftEnc2MembersTest, IdentityIsTheErrorCodeWhenTheKeyCannotBeQueried) {
  master_key.config.query_code = -92;
  EXPECT_EQ(members.id(), -92);
  EXPECT_EQ(members.version(), -92);
  // The query code is still -92 here, so -1234 shows that a failed bind is reported before any
  // query.
  master_key.config.bind_code = -1234;
  EXPECT_EQ(members.id(), -1234);
  EXPECT_EQ(members.version(), -1234);
}

TEST_F(SoftEnc2MembersTest, EncUseCodeSetsAllFourWords) {
  ASSERT_EQ(members.enc_use_code("a=1,b=2,c=a+b", 0x11223344, -1), 0);
  // Each statement compiles to two bytes, so the code ends at 6 and padding starts there. The
  // second key word, -1, is 0xFFFFFFFF as unsigned.
  std::vector<std::uint8_t> block = {0x01, 1, 0x41, 2, 0x82, 3};
  block.resize(16);
  compiler.pad(block, 6);
  const DecData expected = words_of(enciphered(block, 0x11223344, 0xFFFFFFFF));
  const DecData got = members.dec_data();
  EXPECT_EQ(got.h, expected.h);
  EXPECT_EQ(got.h_1, expected.h_1);
  EXPECT_EQ(got.l, expected.l);
  EXPECT_EQ(got.l_1, expected.l_1);
  EXPECT_EQ(master_key.holds, 2);
}

TEST_F(SoftEnc2MembersTest, SecondHalfFailureChangesOnlyTheHighWords) {
  state.dec_data = {1, 2, 3, 4};
  // Half 0 still succeeds and has already replaced h and h_1 when half 1 fails.
  master_key.config.fail_from_half = 1;
  EXPECT_EQ(members.enc_use_code("a=1", 5, 6), -95);
  const DecData got = members.dec_data();
  EXPECT_NE(got.h, 1);
  EXPECT_NE(got.h_1, 2);
  EXPECT_EQ(got.l, 3);
  EXPECT_EQ(got.l_1, 4);

  state.dec_data = {1, 2, 3, 4};
  master_key.config.fail_from_half = 0;
  EXPECT_EQ(members.enc_use_code("a=1", 5, 6), -95);
  EXPECT_EQ(members.dec_data().h, 1);
  EXPECT_EQ(members.dec_data().l_1, 4);
}

// Nine statements of two bytes make 18, more than the 16-byte block holds, hence -20.
TEST_F(SoftEnc2MembersTest, CompilerResultsComeBeforeTheMasterKey) {
  struct Case {
    std::string text;
    int result;
  } cases[] = {
      {"", -103},  // one empty statement
      {"a=1,b=x", -11},
      {"a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1,a=1", -20},
      {std::string(256, ' '), -979},  // longer than the text buffer
  };
  for (const Case& c : cases) EXPECT_EQ(members.enc_use_code(c.text, 1, 2), c.result) << c.text;
  EXPECT_EQ(master_key.binds, 0);
  EXPECT_EQ(members.dec_data().h, 0);
}

}  // namespace
}  // namespace belmar_2
