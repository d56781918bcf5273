// Each command's request layout and the answer the key gives, status byte first.
#include <gtest/gtest.h>

#include "testsupport/param_name.h"

#include <vector>

#include "keysim/key_state.h"

namespace keysim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Distinct values at 0, 255, 256 and 511.
constexpr std::uint8_t pattern(std::size_t address) {
  return static_cast<std::uint8_t>(address ^ (address >> 8) * 0xA5 ^ 0x11);
}

KeyState user_key(std::uint8_t type = kJumpKeyType) {
  KeyState key = make_user_key(0x12345678, 32, type);
  key.id1 = 0xA1B2C3D4;
  key.id2 = 0x01020304;
  for (std::size_t i = 0; i < key.memory.size(); ++i) key.memory[i] = pattern(i);
  return key;
}

// Block of one slot "A = A + B" (op 0x01, x 1) and filler, then A, B, C, D.
Bytes run_request(std::uint8_t header2, std::uint8_t command) {
  Bytes request = {0x15, header2, command, 0x01, 0x01};
  for (int s = 1; s < 8; ++s) request.insert(request.end(), {0x0C, 0x00});
  request.insert(request.end(), {0x10, 0x22, 0x33, 0x44});
  return request;
}

// Block: slot 0 A = A + B, slot 2 jumps back by 2 when A != B.
Bytes jump_request(std::uint8_t start_slot) {
  Bytes request = {0x15, start_slot, 0x05, 0x01, 0x01, 0x0C, 0x00, 0x1E, 0xE3};
  for (int s = 3; s < 8; ++s) request.insert(request.end(), {0x0C, 0x00});
  request.insert(request.end(), {0x10, 0x22, 0x33, 0x44});
  return request;
}

struct CommandCase {
  const char* what;
  KeyState key;
  Bytes request;   // command bytes from position 1
  Bytes expected;  // answer bytes from r0; the rest of the answer is 0
};

class CommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTable, Answers) {
  const CommandCase& c = GetParam();
  KeyState key = c.key;
  const auto answer = answer_command(key, c.request);
  Bytes expected = c.expected;
  expected.resize(kAnswerLength, 0);
  EXPECT_EQ(Bytes(answer.begin(), answer.end()), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    UserAndMasterKeys, CommandTable,
    ::testing::Values(
        CommandCase{"0x01 id and version", user_key(), {0x01, 0x05, 0x01}, {0, 32, 0x12, 0x34, 0x56, 0x78}},
        CommandCase{"0x02 type and identifiers", user_key(6), {0x01, 0x05, 0x02},
                    {0, 6, 0xA1, 0xB2, 0xC3, 0xD4, 0x01, 0x02, 0x03, 0x04}},
        CommandCase{"0x03 plain run", user_key(), run_request(0x08, 0x03), {0, 0x32, 0x22, 0x33, 0x44}},
        CommandCase{"0x03 plain run on a clock key", user_key(6), run_request(0x08, 0x03),
                    {0, 0x32, 0x22, 0x33, 0x44}},
        CommandCase{"0x05 runs to the end of the block", user_key(), run_request(0, 0x05),
                    {0, 0x32, 0x22, 0x33, 0x44, 0, 0, 0}},
        CommandCase{"0x05 reports a taken jump", user_key(), jump_request(0),
                    {0, 0x32, 0x22, 0x33, 0x44, 1, 0xFE, 5}},
        CommandCase{"0x05 from slot 3 skips slots 0 to 2", user_key(), jump_request(3),
                    {0, 0x10, 0x22, 0x33, 0x44, 0, 0, 0}},
        CommandCase{"0x05 needs a type 3 key", user_key(6), jump_request(0), {1}},
        CommandCase{"0x10 read at 0", user_key(), {0x07, 0x08, 0x10, 0x80, 0x00}, {0x55, pattern(0)}},
        CommandCase{"0x10 read at 255", user_key(), {0x07, 0x08, 0x10, 0x80, 0xFF}, {0x55, pattern(255)}},
        CommandCase{"0x10 read at 256", user_key(), {0x07, 0x08, 0x10, 0xA0, 0x00}, {0x55, pattern(256)}},
        CommandCase{"0x10 read at 511", user_key(), {0x07, 0x08, 0x10, 0xA0, 0xFF}, {0x55, pattern(511)}},
        CommandCase{"0x10 with a write prefix", user_key(), {0x07, 0x08, 0x10, 0x40, 0x00}, {1}},
        CommandCase{"0x11 write acknowledged", user_key(), {0x07, 0x08, 0x11, 0x60, 0x05, 0x99}, {0x55, 1}},
        CommandCase{"0x11 with a read prefix", user_key(), {0x07, 0x08, 0x11, 0x80, 0x05, 0x99}, {1, 0}},
        CommandCase{"0xF3 on a key without protected area", user_key(),
                    {0x11, 0x02, 0xF3, 0x5A, 0x3C, 0x9E, 0x17, 0x5A, 0x3C, 0x9E, 0x17, 0, 1}, {1}},
        CommandCase{"0xF4 on a key without protected area", user_key(),
                    {0x11, 0x01, 0xF4, 0x5A, 0x3C, 0x9E, 0x17, 0x5A, 0x3C, 0x9E, 0x17, 0, 1, 7}, {1}},
        CommandCase{"0x06 is not a user-key command", user_key(), {0x11, 0x0A, 0x06}, {1}},
        CommandCase{"unknown command", user_key(), {0x01, 0x05, 0x7E}, {1}},
        CommandCase{"empty request", user_key(), {}, {1}},
        CommandCase{"master 0x01 id and version", make_master_key(0xCAFEF00D), {0x01, 0x05, 0x01},
                    {0, 17, 0xCA, 0xFE, 0xF0, 0x0D}},
        CommandCase{"master 0x02 refused", make_master_key(1), {0x01, 0x05, 0x02}, {1}},
        CommandCase{"master 0x03 refused", make_master_key(1), run_request(0x08, 0x03), {1}},
        CommandCase{"master 0x10 refused", make_master_key(1), {0x07, 0x08, 0x10, 0x80, 0x00}, {1}}),
    testsupport::NameFromWhat());

TEST(CommandTable, WriteByteChangesExactlyOneByte) {
  for (const auto& [prefix, low, address] : {std::tuple{0x40, 0x00, 0}, std::tuple{0x40, 0xFF, 255},
                                            std::tuple{0x60, 0x00, 256}, std::tuple{0x60, 0xFF, 511}}) {
    KeyState key = user_key();
    KeyState expected = key;
    expected.memory[address] = 0xA5;
    const Bytes request = {0x07, 0x08, 0x11, static_cast<std::uint8_t>(prefix), static_cast<std::uint8_t>(low), 0xA5};
    const auto answer = answer_command(key, request);
    EXPECT_EQ(answer[1], 1) << address;
    EXPECT_EQ(key, expected) << address;
  }
}

TEST(CommandTable, RefusedWriteChangesNothing) {
  KeyState key = user_key();
  const KeyState before = key;
  const Bytes request = {0x07, 0x08, 0x11, 0x20, 0x05, 0xA5};
  EXPECT_NE(answer_command(key, request)[1], 1);
  EXPECT_EQ(key, before);
}

TEST(CommandTable, ReadThenWriteRoundTrip) {
  KeyState key = user_key();
  answer_command(key, Bytes{0x07, 0x08, 0x11, 0x60, 0x2A, 0x5C});
  const auto answer = answer_command(key, Bytes{0x07, 0x08, 0x10, 0xA0, 0x2A});
  EXPECT_EQ(answer[0], 0x55);
  EXPECT_EQ(answer[1], 0x5C);
}

TEST(CommandTable, ShortRequestsReadMissingBytesAsZero) {
  // A run request cut after the command byte: a block of zero codes (A=A+0) on zero registers.
  KeyState key = user_key();
  const auto answer = answer_command(key, Bytes{0x15, 0x08, 0x03});
  EXPECT_EQ(answer[0], 0);
  EXPECT_EQ(answer[1], 0);
}

}  // namespace
}  // namespace keysim
