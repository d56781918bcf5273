#include "keysim/des_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "keysim/key_state.h"

namespace keysim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The classic worked example of DES.
constexpr DesBytes kKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
constexpr DesBytes kPlain = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
constexpr DesBytes kCipher = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};

Bytes with(Bytes head, std::span<const std::uint8_t> tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(Des, KnownVector) {
  EXPECT_EQ(des_encrypt_block(kKey, kPlain), kCipher);
  EXPECT_EQ(des_decrypt_block(kKey, kCipher), kPlain);
}

TEST(Des, ParityBitsDoNotMatter) {
  DesBytes flipped = kKey;
  for (auto& byte : flipped) byte ^= 1;
  EXPECT_EQ(des_encrypt_block(flipped, kPlain), kCipher);
}

TEST(Des, WeakAndZeroKeysStillWork) {
  for (const DesBytes& key : {DesBytes{0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, DesBytes{}}) {
    const DesBytes cipher = des_encrypt_block(key, kPlain);
    EXPECT_NE(cipher, kPlain);
    EXPECT_EQ(des_decrypt_block(key, cipher), kPlain);
  }
}

TEST(Des, MasterKeyEnciphersUnderK1ThenK2) {
  KeyState master = make_master_key(1);
  // k1 = 0x13345779, k2 = 0x9BBCDFF1, most significant byte first.
  const auto request = with(with({0x11, 0x0A, 0x06}, kKey), kPlain);
  const auto encrypted = answer_command(master, request);
  EXPECT_EQ(encrypted[0], 0);
  EXPECT_TRUE(std::equal(kCipher.begin(), kCipher.end(), encrypted.begin() + 2));
  EXPECT_EQ(encrypted[1], 0);
  EXPECT_EQ(encrypted[10], 0);
}

TEST(Des, UserKeyDeciphersUnderTheKeyItIsSent) {
  KeyState user = make_user_key(1);
  const auto answer = answer_command(user, with(with({0x11, 0x08, 0x04}, kKey), kCipher));
  EXPECT_EQ(answer[0], 0);
  EXPECT_TRUE(std::equal(kPlain.begin(), kPlain.end(), answer.begin() + 1));
}

TEST(Des, MasterEncipherUserDecipherRoundTripWithTheStoredDecodeKey) {
  const std::uint32_t code1 = 0x89ABCDEF;
  const std::uint32_t code2 = 0x01234567;
  KeyState master = make_master_key(7);
  KeyState user = make_user_key(8);
  provision_custom_key(user, code1, code2);

  const Bytes codes = {0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67};
  const DesBytes data = {'i', 'n', 's', 't', 'r', 'u', 'c', 't'};
  const auto encrypted = answer_command(master, with(with({0x11, 0x0A, 0x06}, codes), data));
  ASSERT_EQ(encrypted[0], 0);

  // The decode key as the library reads it: memory bytes 3, 2, 1, 0, 7, 6, 5, 4, one by one.
  Bytes decode_key;
  for (std::uint8_t address : {3, 2, 1, 0, 7, 6, 5, 4}) {
    const auto read = answer_command(user, Bytes{0x07, 0x08, 0x10, 0x80, address});
    ASSERT_EQ(read[0], 0x55);
    decode_key.push_back(read[1]);
  }
  EXPECT_EQ(decode_key, codes);

  const auto decrypted = answer_command(
      user, with(with({0x11, 0x08, 0x04}, decode_key), std::span(encrypted).subspan(2, 8)));
  ASSERT_EQ(decrypted[0], 0);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), decrypted.begin() + 1));
}

TEST(Des, ProvisionedMemoryIsLeastSignificantByteFirst) {
  KeyState user = make_user_key(1);
  provision_custom_key(user, 0x11223344, 0xA0B0C0D0);
  EXPECT_EQ(Bytes(user.memory.begin(), user.memory.begin() + 8),
            (Bytes{0x44, 0x33, 0x22, 0x11, 0xD0, 0xC0, 0xB0, 0xA0}));
  EXPECT_EQ(user.memory[8], 0);
}

}  // namespace
}  // namespace keysim
