/*
 * Checks the helpers for text typed as key data: a test for hexadecimal strings of a set length, a
 * filter for single key presses, and a generator of random eight-digit strings. The generator's
 * output is checked with the same test that judges typed text.
 */
#include "keytool/key_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>

#include "fake_controls.h"

namespace keytool {
namespace {

struct HexCase {
  std::string text;
  std::size_t length;
  std::int32_t code;
};

void PrintTo(const HexCase& c, std::ostream* out) { *out << '"' << c.text << "\" " << c.length; }

class HexStrings : public ::testing::TestWithParam<HexCase> {};

// With a prompt, a bad string shows exactly one message and a good one none. A null prompt is
// allowed and gives the same answer silently.
TEST_P(HexStrings, CheckLengthThenDigits) {
  const HexCase& c = GetParam();
  EXPECT_EQ(CheckHexString(c.text, c.length), c.code);
  testing::ScriptedPrompt prompt;
  EXPECT_EQ(IsHexString(c.text, c.length, &prompt), c.code == 0);
  EXPECT_EQ(prompt.shown.size(), c.code == 0 ? 0u : 1u);
  EXPECT_EQ(IsHexString(c.text, c.length, nullptr), c.code == 0);
}

// A wrong length gives -10009 and a wrong character -10010. "0x345678" has the right length but
// fails on the x, since no prefix is accepted, and an empty string passes when the length asked
// for is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexStrings,
    ::testing::Values(HexCase{"0123ABCD", 8, 0}, HexCase{"abcdef09", 8, 0},
                      HexCase{"1234567", 8, -10009}, HexCase{"123456789", 8, -10009},
                      HexCase{"", 8, -10009}, HexCase{"1234567G", 8, -10010},
                      HexCase{"G234567", 8, -10009},  // length is tested first
                      HexCase{"12 45678", 8, -10010}, HexCase{"0x345678", 8, -10010},
                      HexCase{"", 0, 0}));

// A result of 0 means the key is swallowed; a key that is let through comes back unchanged.
struct KeyCase {
  char32_t key;
  bool decimal;
  char32_t result;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << static_cast<std::uint32_t>(c.key) << (c.decimal ? " decimal" : " hex"); }

class KeyFilter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFilter, LetsOnlyTheAllowedKeysThrough) {
  EXPECT_EQ(FilterKeyChar(GetParam().key, GetParam().decimal), GetParam().result);
}

// Control codes 3, 8, 13 and 22 pass, but 1 does not. The minus sign passes only in decimal mode
// and the letters a to f only in hexadecimal mode, in either case.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFilter,
    ::testing::Values(KeyCase{3, false, 3}, KeyCase{8, false, 8}, KeyCase{13, true, 13},
                      KeyCase{22, true, 22}, KeyCase{1, false, 0}, KeyCase{'0', false, '0'},
                      KeyCase{'9', true, '9'}, KeyCase{'a', false, 'a'}, KeyCase{'F', false, 'F'},
                      KeyCase{'g', false, 0}, KeyCase{'G', false, 0}, KeyCase{'a', true, 0},
                      KeyCase{'-', true, '-'}, KeyCase{'-', false, 0}, KeyCase{' ', false, 0},
                      KeyCase{U'密', false, 0}));

TEST(RandomHex8, GivesEightUpperCaseDigitsThatVary) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string text = RandomHex8();
    EXPECT_EQ(CheckHexString(text, 8), 0);
    // CheckHexString accepts lower case too, so upper case has to be checked separately.
    for (char c : text) EXPECT_FALSE(c >= 'a' && c <= 'f') << text;
    seen.insert(text);
  }
  // Allows some repeats in 20 draws but catches a generator that is stuck on a few values.
  EXPECT_GT(seen.size(), 15u);
}

}  // namespace
}  // namespace keytool
