/*
 * Tests the soft_enc_21 members directly, without COM, on a fake compiler and a fake master key. A
 * text is compiled, padded and enciphered into a buffer in the module state, which get_data then
 * hands out byte by byte. The buffer and the error line belong to that state, so objects built on
 * the same one see each other's results. The fakes count compiler walks, binds and holds, which
 * lets a test show how far a refused call got.
 */
#include "soft_enc_21_members.h"

#include "member_fixture.h"

namespace belmar_2 {
namespace {

// Nine statements make 18 bytes, just enough to need a second block of 16.
const std::string kNineStatements = "a=1,b=2,c=3,d=4,a=5,b=6,c=7,d=8,a=9";

class SoftEnc21MembersTest : public testing_support::MemberFixture {
 protected:
  // The GetData buffer read through get_data, up to its first refused position.
  std::vector<std::uint8_t> read_all(SoftEnc21Members& m) {
    std::vector<std::uint8_t> bytes;
    for (int pos = 0;; ++pos) {
      // A byte arrives as 0 to 255 in a 16-bit number, so a negative value can only be a refusal.
      // That refusal is the loop's one way out.
      const std::int16_t b = m.get_data(pos);
      if (b < 0) return bytes;
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
  }
  // The compiled and padded codes of kNineStatements in a buffer of `len` bytes.
  std::vector<std::uint8_t> nine_statement_codes(std::size_t len) {
    std::vector<std::uint8_t> codes = {0x01, 1,    0x41, 2,    0x81, 3,    0xC1, 4,    0x01,
                                       5,    0x41, 6,    0x81, 7,    0xC1, 8,    0x01, 9};
    codes.resize(len);
    // The 18 bytes of codes are padded by the same fake that the members use, so the expected
    // filler equals theirs.
    compiler.pad(codes, 18);
    return codes;
  }

  SoftEnc21Members members{state, services};
};

TEST_F(SoftEnc21MembersTest, MycountIsTheCompiledLength) {
  EXPECT_EQ(members.mycount(""), -46);
  EXPECT_EQ(members.mycount("a=1"), 16);
  EXPECT_EQ(members.mycount(kNineStatements), 32);
  // The commas separate 16377 empty statements. At two bytes each that is 32754, rounded up to
  // 32768, one more than a signed 16-bit result can hold, so a code is returned instead of a
  // wrapped number.
  EXPECT_EQ(members.mycount(std::string(16376, ',')), -979);  // beyond 16 bits
}

TEST_F(SoftEnc21MembersTest, EncUseCode2FillsTheGetDataBuffer) {
  ASSERT_EQ(members.mycount(kNineStatements), 32);
  ASSERT_EQ(members.enc_use_code_2(kNineStatements, "11223344", "AABBCCDD", 32), 0);
  // The key texts are read as hexadecimal: "11223344" is 0x11223344.
  EXPECT_EQ(read_all(members), enciphered(nine_statement_codes(32), 0x11223344, 0xAABBCCDD));
  EXPECT_EQ(members.get_data(32), -47);
  EXPECT_EQ(members.get_data(-1), -47);
  EXPECT_EQ(master_key.binds, 1);
  EXPECT_EQ(master_key.holds, 1);  // one hold across all halves
  // The link to the master key must be released before the member returns.
  EXPECT_EQ(master_key.live_links, 0);
}

TEST_F(SoftEnc21MembersTest, NoBufferBeforeTheFirstEncipherment) {
  EXPECT_EQ(members.get_data(0), -47);
}

TEST_F(SoftEnc21MembersTest, LengthsThatDoNotFitAreRefused) {
  ASSERT_EQ(members.enc_use_code_2("a=1", "1", "2", 16), 0);
  const auto before = read_all(members);
  // 12 is not a whole number of eight-byte halves, and 32768 is above the 16-bit range.
  for (int len : {0, -8, 12, 8, 32768}) {  // 8: fewer than two bytes per statement
    EXPECT_EQ(members.enc_use_code_2(kNineStatements, "1", "2", len), -978) << len;
  }
  EXPECT_EQ(read_all(members), before);
  // The one bind belongs to the first, good call: an unfit length is refused before the master key
  // is bound.
  EXPECT_EQ(master_key.binds, 1);
}

TEST_F(SoftEnc21MembersTest, BufferIsSizedByWhatIsWritten) {
  ASSERT_EQ(members.mycount("a=1"), 16);
  ASSERT_EQ(members.enc_use_code_2("a=1", "1", "2", 48), 0);
  // The length argument decides, not the 16 that mycount gave: 48 bytes are enciphered, codes
  // first and padding after.
  EXPECT_EQ(read_all(members).size(), 48u);
}

TEST_F(SoftEnc21MembersTest, FailedMasterKeyLeavesZerosNotOldBytes) {
  ASSERT_EQ(members.enc_use_code_2(kNineStatements, "1", "2", 32), 0);
  // The fake counts halves from zero, so halves 0 and 1 succeed and give the 16 good bytes
  // compared below.
  master_key.config.fail_from_half = 2;
  EXPECT_EQ(members.enc_use_code_2(kNineStatements, "3", "4", 32), -95);
  const auto bytes = read_all(members);
  ASSERT_EQ(bytes.size(), 32u);
  const auto good = enciphered(nine_statement_codes(32), 3, 4);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 16, good.begin()));
  EXPECT_TRUE(std::all_of(bytes.begin() + 16, bytes.end(), [](auto b) { return b == 0; }));

  master_key.config.bind_code = -92;
  EXPECT_EQ(members.enc_use_code_2("a=1", "3", "4", 16), -92);
  // Binding fails before any half is tried, yet the old 32 bytes are gone: the buffer is already
  // set to the new length in zeros.
  EXPECT_EQ(read_all(members), std::vector<std::uint8_t>(16, 0));
}

TEST_F(SoftEnc21MembersTest, CompileErrorKeepsTheBufferAndSetsErrorLine) {
  ASSERT_EQ(members.enc_use_code_2("a=1", "1", "2", 16), 0);
  const auto before = read_all(members);
  EXPECT_EQ(members.enc_use_code_2("a=1,b=2,c=x", "1", "2", 16), -11);
  // The error line is that of the third statement, while the buffer still holds the earlier set.
  EXPECT_EQ(members.error_line(), 3);
  EXPECT_EQ(read_all(members), before);
}

TEST_F(SoftEnc21MembersTest, EncUseCode2RefusesEmptyAndLongArguments) {
  EXPECT_EQ(members.enc_use_code_2("", "1", "2", 16), -46);
  EXPECT_EQ(members.enc_use_code_2("a=1", "", "2", 16), -46);
  EXPECT_EQ(members.enc_use_code_2("a=1", "1", "", 16), -46);
  EXPECT_EQ(members.enc_use_code_2("a=1", std::string(20, '1'), "2", 16), -979);
  EXPECT_EQ(members.enc_use_code_2("a=1", "1", std::string(20, '2'), 16), -979);
  // Nineteen characters are the longest key text accepted; the twenty above are refused.
  EXPECT_EQ(members.enc_use_code_2("a=1", std::string(19, '1'), std::string(19, '2'), 16), 0);
  // This last call alone reached the compiler, so the argument checks come before compiling.
  EXPECT_EQ(compiler.walks, 1);
}

TEST_F(SoftEnc21MembersTest, CheckExpressKeepsErrorLineOnSuccess) {
  EXPECT_EQ(members.check_express("a=1,a=b+x"), -11);
  EXPECT_EQ(members.error_line(), 2);
  EXPECT_EQ(members.check_express("a=1,b=a+1"), 0);
  EXPECT_EQ(members.error_line(), 2);
  EXPECT_EQ(members.check_express(""), -46);
  EXPECT_EQ(members.error_line(), 2);
  EXPECT_EQ(members.check_express(kNineStatements + "," + kNineStatements), 0);  // no limit
  // Checking a text needs no master key, whether it succeeds or fails.
  EXPECT_EQ(master_key.binds, 0);
}

TEST_F(SoftEnc21MembersTest, ErrorMessageComesFromTheCompiler) {
  EXPECT_EQ(members.error_message(-11), fakes::kMessageOfMinus11);
  EXPECT_EQ(members.error_message(-20), "code -20");
}

TEST_F(SoftEnc21MembersTest, ObjectsShareErrorLineAndTheBuffer) {
  SoftEnc21Members other(state, services);
  ASSERT_EQ(members.enc_use_code_2("a=1", "1", "2", 16), 0);
  EXPECT_EQ(read_all(other), read_all(members));
  EXPECT_EQ(other.check_express("a=x"), -11);
  // The error was caused through `other`, and `members` reports its line.
  EXPECT_EQ(members.error_line(), 1);
}

TEST_F(SoftEnc21MembersTest, BufferOutlivesAllButTheLastObject) {
  auto first = std::make_unique<SoftEnc21Members>(state, services);
  ASSERT_EQ(first->enc_use_code_2("a=1", "1", "2", 16), 0);
  first.reset();  // `members` still uses the buffer
  EXPECT_EQ(read_all(members).size(), 16u);

  // A separate state, because the fixture's `members` uses the common one and would keep its
  // buffer alive.
  ModuleState own_state;
  auto only = std::make_unique<SoftEnc21Members>(own_state, services);
  ASSERT_EQ(only->enc_use_code_2("a=1", "1", "2", 16), 0);
  only.reset();
  // The state itself outlives its last object, so the buffer has to be dropped when that object
  // goes; the next one then starts without any.
  EXPECT_FALSE(own_state.get_data.has_value());
  SoftEnc21Members next(own_state, services);
  EXPECT_EQ(next.get_data(0), -47);
}

}  // namespace
}  // namespace belmar_2
