/*
 * Checks the encrypting exports and the form they produce: AES-128 blocks enciphered one by one,
 * the last filled with zeros, then the plain length in four bytes, lowest first. Encrypt_2 and
 * Decrypt_2 work on bytes, Encrypt and Decrypt on terminated text, and Encrypt_3 and Decrypt_3
 * carry the same form as hexadecimal text. GetNeedLen and GetLenByString give the size of the
 * form, which the tests use for their buffers. Buffers filled with kGuard show which bytes a call
 * left alone.
 */
#include "qorv_ex_common.h"

#include <gtest/gtest.h>
#include <nettle/aes.h>

#include <cstring>
#include <random>
#include <string>

#include "test_bytes.h"

namespace {

using keyaccess::testing::Bytes;
using keyaccess::testing::from_hex;
using keyaccess::testing::to_hex;

constexpr std::uint8_t kGuard = 0xA5;
const char* const kTextKey = "sixteen byte key and more";

// The string keeps zero bytes, and c_str() still points at all sixteen. The FIPS key used below
// begins with a zero byte, so the exports must not stop reading the key there.
std::string key_text(const Bytes& key) { return std::string(key.begin(), key.end()); }

TEST(GetNeedLenTest, RoundsUpToBlocksAndAddsTheTrailer) {
  // 17 bytes need two blocks, 32 bytes, and the trailer of 4, which makes 36.
  const std::pair<int, int> cases[] = {{0, 4}, {1, 20}, {15, 20}, {16, 20}, {17, 36}, {32, 36}, {33, 52}};
  for (const auto& [n, size] : cases) EXPECT_EQ(GetNeedLen(n), size) << n;
}

TEST(GetNeedLenTest, FollowsSignedArithmeticWithoutOverflow) {
  EXPECT_EQ(GetNeedLen(-1), 20);     // -1 / 16 is 0, -1 % 16 is not 0
  EXPECT_EQ(GetNeedLen(-16), -12);   // a multiple of 16: n + 4
  // Rounding 0x7FFFFFFF up to whole blocks gives 0x80000000, and the trailer adds 4.
  EXPECT_EQ(GetNeedLen(INT32_MAX), static_cast<int>(0x80000004u));  // wraps, defined
}

TEST(GetLenByStringTest, IsTheNeedOfTheTextLength) {
  EXPECT_EQ(GetLenByString(""), 4);
  EXPECT_EQ(GetLenByString("hello"), 20);
  // The terminator is not counted, or 16 characters would need a second block.
  EXPECT_EQ(GetLenByString(std::string(16, 'x').c_str()), 20);
  EXPECT_EQ(GetLenByString(nullptr), 0);
}

TEST(Encrypt2Test, Fips197VectorWithTrailerAndBack) {
  const Bytes key = from_hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = from_hex("00112233445566778899aabbccddeeff");
  Bytes form(20);
  EXPECT_EQ(Encrypt_2(plain.data(), 16, form.data(), key_text(key).c_str()), 1);
  // The last four bytes, 10000000, are the length 16 with its lowest byte first.
  EXPECT_EQ(to_hex(form), "69c4e0d86a7b0430d8cdb78070b4c55a10000000");

  Bytes out(24, kGuard);
  EXPECT_EQ(Decrypt_2(form.data(), 20, out.data(), key_text(key).c_str()), 16);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), plain);
  // Decrypt_2 writes the plain block only and adds no terminator.
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(8, kGuard));
}

TEST(Encrypt2Test, EmptyInputIsTheTrailerAlone) {
  Bytes form(8, kGuard);
  // A null input is accepted when the length is 0; with any other length it is refused, as the
  // last test shows.
  EXPECT_EQ(Encrypt_2(nullptr, 0, form.data(), kTextKey), 1);
  EXPECT_EQ(to_hex(form), "00000000a5a5a5a5");

  Bytes out(4, kGuard);
  // Decrypt_2 returns the plain length, so an empty form gives 0 just as a refused one does.
  // Decrypt returns 1 for it below and so tells the two apart.
  EXPECT_EQ(Decrypt_2(form.data(), 4, out.data(), kTextKey), 0);
  EXPECT_EQ(out, Bytes(4, kGuard));
  char text[4];
  std::memset(text, kGuard, sizeof text);
  EXPECT_EQ(Decrypt(form.data(), 4, text, kTextKey), 1);
  EXPECT_EQ(text[0], '\0');
  // The terminator is the only byte written.
  EXPECT_EQ(static_cast<std::uint8_t>(text[1]), kGuard);
}

TEST(Encrypt2Test, ShortLastBlockIsFilledWithZeros) {
  const Bytes plain = {1, 2, 3, 4, 5};
  Bytes form(20);
  ASSERT_EQ(Encrypt_2(plain.data(), 5, form.data(), kTextKey), 1);
  Bytes out(16, kGuard);
  EXPECT_EQ(Decrypt_2(form.data(), 20, out.data(), kTextKey), 5);
  // The result is 5, but the whole block is written, filler included, so the output buffer must
  // have room for whole blocks.
  EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Encrypt2Test, MatchesNettleEcbOnRandomInputs) {
  std::mt19937 rng(77);
  for (int round = 0; round < 100; ++round) {
    Bytes key(16), plain(rng() % 100);
    for (auto& b : key) b = static_cast<std::uint8_t>(rng());
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    const int n = static_cast<int>(plain.size());

    // Taking the trailer's 4 bytes off leaves the data size in whole blocks, and the zeros set
    // here are the filler that Encrypt_2 has to supply.
    Bytes padded(static_cast<std::size_t>(GetNeedLen(n)) - 4, 0);
    std::copy(plain.begin(), plain.end(), padded.begin());
    aes128_ctx reference;
    aes128_set_encrypt_key(&reference, key.data());
    Bytes expected(padded.size());
    aes128_encrypt(&reference, padded.size(), expected.data(), padded.data());
    // A length of 99 gives the bytes 63 00 00 00.
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<std::uint8_t>(n >> (8 * i)));

    Bytes form(static_cast<std::size_t>(GetNeedLen(n)));
    ASSERT_EQ(Encrypt_2(plain.data(), n, form.data(), key_text(key).c_str()), 1);
    ASSERT_EQ(form, expected) << "length " << n;

    Bytes back(padded.size());
    ASSERT_EQ(Decrypt_2(form.data(), static_cast<int>(form.size()), back.data(), key_text(key).c_str()), n);
    ASSERT_EQ(Bytes(back.begin(), back.begin() + n), plain);
  }
}

TEST(EncryptTest, DecryptRestoresTheTextForEveryLengthAroundBlockEdges) {
  for (int length : {0, 1, 15, 16, 17, 31, 32, 33}) {
    const std::string text(static_cast<std::size_t>(length), 'k');
    Bytes form(static_cast<std::size_t>(GetLenByString(text.c_str())));
    ASSERT_EQ(Encrypt(text.c_str(), form.data(), kTextKey), 1);
    // The form is the blocks plus 4, and the text needs the blocks plus 1: for 17 characters the
    // form has 36 bytes and the buffer 33.
    std::string out(form.size() - 3, '\x7f');  // plain bytes, filler and terminator
    ASSERT_EQ(Decrypt(form.data(), static_cast<int>(form.size()), out.data(), kTextKey), 1);
    // c_str() ends the comparison at the first zero, which leaves out the filler and the unused
    // tail.
    EXPECT_EQ(std::string(out.c_str()), text) << length;
  }
}

TEST(EncryptTest, KeyBytesAfterTheSixteenthDoNotCount) {
  Bytes a(20), b(20);
  Encrypt("same text", a.data(), "0123456789abcdefXYZ");
  Encrypt("same text", b.data(), "0123456789abcdef");
  EXPECT_EQ(a, b);
  // Only the sixteenth character differs, which shows that the last key byte within the limit
  // still counts.
  Encrypt("same text", b.data(), "0123456789abcdeF");
  EXPECT_NE(a, b);
}

TEST(Encrypt3Test, WritesLowerCaseHexThatDecrypt3Reverses) {
  // The form of "hello" has 20 bytes, so it needs 40 digits and a terminator.
  std::string hex(2 * GetLenByString("hello") + 1, '\x7f');
  EXPECT_EQ(Encrypt_3("hello", hex.data(), kTextKey), 1);
  EXPECT_EQ(std::strlen(hex.c_str()), 40u);
  // Position 40 is the terminator; a capital letter among the digits would be found earlier and
  // fail here.
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), 40u);

  // One whole block and the terminator, since the filler is written too.
  char out[17];
  EXPECT_EQ(Decrypt_3(hex.c_str(), out, kTextKey), 1);
  EXPECT_STREQ(out, "hello");
}

TEST(Decrypt3Test, ReadsUpperCaseHexToo) {
  std::string hex(2 * GetLenByString("Text") + 1, '\0');
  Encrypt_3("Text", hex.data(), kTextKey);
  // The loop also passes over the terminator kept inside the string, which toupper leaves as zero.
  for (auto& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  char out[17];
  EXPECT_EQ(Decrypt_3(hex.c_str(), out, kTextKey), 1);
  EXPECT_STREQ(out, "Text");
}

// A malformed enciphered form is refused and nothing is written.
struct MalformedForm {
  const char* name;
  std::string hex;
};

void PrintTo(const MalformedForm& c, std::ostream* os) { *os << c.name; }

class MalformedFormTest : public ::testing::TestWithParam<MalformedForm> {};

TEST_P(MalformedFormTest, DecryptFamilyRefusesWithoutWriting) {
  const std::string& hex = GetParam().hex;
  const Bytes form = from_hex(hex);
  const int total = static_cast<int>(hex.size() / 2);
  Bytes out(64, kGuard);
  EXPECT_EQ(Decrypt_2(form.data(), total, out.data(), kTextKey), 0);
  EXPECT_EQ(Decrypt(form.data(), total, reinterpret_cast<char*>(out.data()), kTextKey), 0);
  EXPECT_EQ(Decrypt_3(hex.c_str(), reinterpret_cast<char*>(out.data()), kTextKey), 0);
  // One buffer goes through all three calls, so a write by any of them shows here.
  EXPECT_EQ(out, Bytes(64, kGuard));
}

// 32 digits are 16 bytes, one block.
const std::string kBlock(32, '3');

// Each form breaks one rule. The data must be whole blocks, so 5 and 24 bytes are refused, and the
// trailer may not claim more than the data holds: 0x11 is 17 bytes against a block of 16. Three
// bytes are too few even for the trailer.
INSTANTIATE_TEST_SUITE_P(
    Forms, MalformedFormTest,
    ::testing::Values(MalformedForm{"empty", ""}, MalformedForm{"three_bytes", "000000"},
                      MalformedForm{"trailer_over_empty_data", "01000000"},
                      MalformedForm{"trailer_over_one_block", kBlock + "11000000"},
                      MalformedForm{"trailer_huge", kBlock + "ffffffff"},
                      MalformedForm{"partial_block", std::string(10, '0') + "00000000"},
                      MalformedForm{"block_and_a_half", kBlock + std::string(16, '0') + "10000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decrypt3Test, OddNumberOfDigitsIsRefused) {
  std::string hex(2 * GetLenByString("abc") + 1, '\0');
  ASSERT_EQ(Encrypt_3("abc", hex.data(), kTextKey), 1);
  // The last element is the place of the terminator. Overwriting it makes 41 digits, and the
  // string's own closing zero still ends the text.
  hex.back() = '0';  // one digit more
  char out[24];
  std::memset(out, kGuard, sizeof out);
  EXPECT_EQ(Decrypt_3(hex.c_str(), out, kTextKey), 0);
  EXPECT_EQ(static_cast<std::uint8_t>(out[0]), kGuard);
}

TEST(DecryptTest, NegativeLengthIsRefused) {
  Bytes form(20), out(20, kGuard);
  EXPECT_EQ(Decrypt_2(form.data(), -16, out.data(), kTextKey), 0);
  EXPECT_EQ(out, Bytes(20, kGuard));
}

TEST(CipherExportsTest, NullPointersAndBadLengthsAreRefused) {
  Bytes buf(64);
  char text[64];
  EXPECT_EQ(Encrypt(nullptr, buf.data(), kTextKey), 0);
  EXPECT_EQ(Encrypt("x", nullptr, kTextKey), 0);
  EXPECT_EQ(Encrypt("x", buf.data(), nullptr), 0);
  EXPECT_EQ(Encrypt_2(buf.data(), -1, buf.data(), kTextKey), 0);
  EXPECT_EQ(Encrypt_2(nullptr, 5, buf.data(), kTextKey), 0);
  EXPECT_EQ(Encrypt_3("x", nullptr, kTextKey), 0);
  EXPECT_EQ(Decrypt(nullptr, 4, text, kTextKey), 0);
  // The zeroed buffer is a valid empty form, so the null output alone causes the refusal.
  EXPECT_EQ(Decrypt_2(buf.data(), 4, nullptr, kTextKey), 0);
  EXPECT_EQ(Decrypt_3(nullptr, text, kTextKey), 0);
  // Eight zeros are the empty form in hexadecimal, which leaves the null key as the only reason to
  // refuse.
  EXPECT_EQ(Decrypt_3("00000000", text, nullptr), 0);
}

}  // namespace
