/*
 * Checks the AES-128 block cipher against published vectors and against Nettle, once for each
 * engine. The parameterised fixtures call skip_unless_available in SetUp, so the tests for the
 * processor's instructions are skipped where it lacks them. The known-answer tests fix the exact
 * output, the block counts exercise the grouping and the reuse of round keys, and the random
 * rounds widen the range of keys and data. The remaining tests cover work in place, use from
 * several threads and the choice of engine.
 */
#include "keycore/aes/aes128.h"

#include <gtest/gtest.h>
#include <nettle/aes.h>

#include <random>
#include <thread>
#include <tuple>

#include "test_bytes.h"

namespace keyaccess::aes {
namespace {

using testing::Bytes;
using testing::from_hex;
using testing::to_hex;

// Key, plain and cipher are hexadecimal text; plain and cipher have the same length, a whole
// number of 16-byte blocks.
struct KnownVector {
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};

// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const KnownVector& c, std::ostream* os) { *os << c.name; }

// FIPS-197 Appendices B and C.1, and SP 800-38A F.1.1 (ECB-AES128).
const KnownVector kKnownVectors[] = {
    {"fips197_appendix_b", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"fips197_c1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"sp800_38a_ecb_aes128",
     "2b7e151628aed2a6abf7158809cf4f3c",
     "6bc1bee22e409f96e93d7e117393172a"
     "ae2d8a571e03ac9c9eb76fac45af8e51"
     "30c81c46a35ce411e5fbc1191a0a52ef"
     "f69f2445df4f9b17ad2b417be66c3710",
     "3ad77bb40d7a3660a89ecaf32466ef97"
     "f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed030688"
     "7b0c785e27e8ad3f8223207104725dd4"},
};

const char* engine_name(Engine engine) {
  return engine == Engine::Portable ? "portable" : "cpu_instructions";
}

// Both engines on every machine that has the instructions; the portable one everywhere.
void skip_unless_available(Engine engine) {
  // GTEST_SKIP returns from this helper only. It has to be called from SetUp, because GoogleTest
  // leaves out the test body once SetUp has skipped.
  if (engine == Engine::CpuInstructions && !cpu_has_aes_instructions())
    GTEST_SKIP() << "the processor has no AES instructions";
}

const Engine kEngines[] = {Engine::Portable, Engine::CpuInstructions};

class AesKnownVectorTest : public ::testing::TestWithParam<std::tuple<KnownVector, Engine>> {
 protected:
  void SetUp() override { skip_unless_available(std::get<1>(GetParam())); }
};

TEST_P(AesKnownVectorTest, EnciphersAndDeciphersBothWays) {
  const auto& [v, engine] = GetParam();
  Aes128 cipher(from_hex(v.key).data(), engine);
  // Without this check a silent change to the other engine would go unnoticed, as both give the
  // same bytes.
  EXPECT_EQ(cipher.engine(), engine);
  const Bytes plain = from_hex(v.plain);
  Bytes out(plain.size());
  cipher.encrypt_blocks(plain.data(), out.data(), plain.size() / kBlockSize);
  EXPECT_EQ(to_hex(out), v.cipher);

  // The expected text from the vector is deciphered, not the output above, so an error in one
  // direction cannot be cancelled by the same error in the other.
  const Bytes cipher_text = from_hex(v.cipher);
  cipher.decrypt_blocks(cipher_text.data(), out.data(), cipher_text.size() / kBlockSize);
  EXPECT_EQ(to_hex(out), v.plain);
}

INSTANTIATE_TEST_SUITE_P(Vectors, AesKnownVectorTest,
                         ::testing::Combine(::testing::ValuesIn(kKnownVectors), ::testing::ValuesIn(kEngines)),
                         [](const auto& info) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores; this gives names such as fips197_c1_portable.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  engine_name(std::get<1>(info.param));
                         });

// The four blocks of SP 800-38A F.1.1 over and over, in counts that the engines run as one
// block alone, as groups of eight and as both; each count on a cipher whose round keys are
// built by that call, then again on the same cipher with the keys it kept, and then the
// other way with them.
class AesKnownBlocksTest : public ::testing::TestWithParam<std::tuple<std::size_t, Engine>> {
 protected:
  void SetUp() override { skip_unless_available(std::get<1>(GetParam())); }

  // Block b repeats block b % 4 of the four, so 9 blocks are all four twice and then the first. As
  // each block is enciphered on its own, plain and cipher text repeated alike still belong
  // together.
  static Bytes cycled(const char* hex, std::size_t blocks) {
    const Bytes four = from_hex(hex);
    Bytes out;
    for (std::size_t b = 0; b < blocks; ++b)
      out.insert(out.end(), four.begin() + 16 * (b % 4), four.begin() + 16 * (b % 4 + 1));
    return out;
  }
};

TEST_P(AesKnownBlocksTest, EachDirectionFromItsFirstCallOn) {
  const auto& [blocks, engine] = GetParam();
  // The cycling needs the vector with four blocks, so the order of kKnownVectors matters here.
  const KnownVector& v = kKnownVectors[2];
  const Bytes key = from_hex(v.key), plain = cycled(v.plain, blocks), cipher_text = cycled(v.cipher, blocks);
  Bytes out(plain.size());

  Aes128 encipher(key.data(), engine);
  for (int call = 0; call < 2; ++call) {
    encipher.encrypt_blocks(plain.data(), out.data(), blocks);
    EXPECT_EQ(out, cipher_text) << "call " << call;
  }
  // A fresh cipher makes deciphering its very first call; reusing encipher would start from the
  // state that enciphering left.
  Aes128 decipher(key.data(), engine);
  for (int call = 0; call < 2; ++call) {
    decipher.decrypt_blocks(cipher_text.data(), out.data(), blocks);
    EXPECT_EQ(out, plain) << "call " << call;
  }

  // Then each cipher the other way, with the round keys the first direction left.
  encipher.decrypt_blocks(cipher_text.data(), out.data(), blocks);
  EXPECT_EQ(out, plain) << "deciphering after enciphering";
  decipher.encrypt_blocks(plain.data(), out.data(), blocks);
  EXPECT_EQ(out, cipher_text) << "enciphering after deciphering";
}

// A count of 19 makes two groups of eight and three blocks over, while 7 stays just below a group
// and 9 goes one past it.
INSTANTIATE_TEST_SUITE_P(Counts, AesKnownBlocksTest,
                         ::testing::Combine(::testing::Values(1, 2, 7, 8, 9, 16, 19), ::testing::ValuesIn(kEngines)),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "_blocks_" +
                                  engine_name(std::get<1>(info.param));
                         });

class Aes128Test : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { skip_unless_available(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Engines, Aes128Test, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(engine_name(info.param)); });

// Lengths from 1 to 19 blocks cross every grouping of blocks the engines make.
TEST_P(Aes128Test, MatchesNettleOnRandomKeysAndData) {
  // The fixed seed gives the same keys and data on every run, so a failing round can be repeated.
  std::mt19937 rng(20240611);
  auto random_bytes = [&](std::size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
  };
  for (int round = 0; round < 200; ++round) {
    const Bytes key = random_bytes(kKeySize);
    // Round 0 has one block, round 18 has nineteen and round 19 starts again at one, so 200 rounds
    // use each length at least ten times.
    const Bytes plain = random_bytes(kBlockSize * (1 + round % 19));
    const std::size_t blocks = plain.size() / kBlockSize;

    aes128_ctx reference;
    aes128_set_encrypt_key(&reference, key.data());
    Bytes expected(plain.size());
    // Nettle takes the length in bytes, while encrypt_blocks below takes a count of blocks.
    aes128_encrypt(&reference, expected.size(), expected.data(), plain.data());

    Aes128 cipher(key.data(), GetParam());
    Bytes ours(plain.size());
    cipher.encrypt_blocks(plain.data(), ours.data(), blocks);
    ASSERT_EQ(ours, expected) << "round " << round;

    // This turns the enciphering key into the deciphering key in place, so the expected cipher
    // text has to be computed before it.
    aes128_invert_key(&reference, &reference);
    Bytes reference_plain(plain.size());
    aes128_decrypt(&reference, plain.size(), reference_plain.data(), expected.data());
    cipher.decrypt_blocks(expected.data(), ours.data(), blocks);
    ASSERT_EQ(ours, reference_plain) << "round " << round;
    ASSERT_EQ(ours, plain) << "round " << round;
  }
}

TEST_P(Aes128Test, WorksInPlace) {
  // Input and output are the same buffer throughout this test, so an engine that wrote a block
  // before it had finished reading it would fail.
  Aes128 cipher(from_hex("000102030405060708090a0b0c0d0e0f").data(), GetParam());
  Bytes block = from_hex("00112233445566778899aabbccddeeff");
  cipher.encrypt_blocks(block.data(), block.data(), 1);
  EXPECT_EQ(to_hex(block), "69c4e0d86a7b0430d8cdb78070b4c55a");
  cipher.decrypt_blocks(block.data(), block.data(), 1);
  EXPECT_EQ(to_hex(block), "00112233445566778899aabbccddeeff");

  // Nine copies: a whole group of either engine, and one more.
  Bytes blocks;
  // The block holds the plain text again at this point, because the call above deciphered it.
  for (int i = 0; i < 9; ++i) blocks.insert(blocks.end(), block.begin(), block.end());
  cipher.encrypt_blocks(blocks.data(), blocks.data(), 9);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(to_hex(Bytes(blocks.begin() + 16 * i, blocks.begin() + 16 * (i + 1))),
              "69c4e0d86a7b0430d8cdb78070b4c55a");
  cipher.decrypt_blocks(blocks.data(), blocks.data(), 9);
  // Byte 128 is 8 * 16, the start of the ninth block, which lies outside the group of eight.
  EXPECT_EQ(to_hex(Bytes(blocks.begin() + 128, blocks.end())), "00112233445566778899aabbccddeeff");
}

TEST_P(Aes128Test, ConcurrentUseGivesTheSameResults) {
  const Bytes key = from_hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = from_hex("00112233445566778899aabbccddeeff");
  // All result buffers exist before the first thread starts, so the references the threads hold
  // stay valid and no two threads write to the same buffer.
  std::vector<Bytes> results(8, Bytes(kBlockSize));
  std::vector<std::thread> threads;
  for (auto& out : results) {
    // Every thread builds its own cipher; the key and the plain text are shared but only read.
    threads.emplace_back([&] { Aes128(key.data(), GetParam()).encrypt_blocks(plain.data(), out.data(), 1); });
  }
  // The results may be read only after all threads have ended.
  for (auto& t : threads) t.join();
  for (const auto& out : results) EXPECT_EQ(to_hex(out), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(AesEngineTest, TheInstructionsAreChosenWhereTheProcessorHasThem) {
  const Bytes key(kKeySize, 0);
  // With no engine given, the constructor chooses one itself.
  EXPECT_EQ(Aes128(key.data()).engine(),
            cpu_has_aes_instructions() ? Engine::CpuInstructions : Engine::Portable);
  // Asked for instructions the processor lacks, the cipher still works, portably.
  if (!cpu_has_aes_instructions()) {
    EXPECT_EQ(Aes128(key.data(), Engine::CpuInstructions).engine(), Engine::Portable);
  }
}

}  // namespace
}  // namespace keyaccess::aes
