// Request bytes, reply checks and argument checks of the user key's commands, against a
// transport that records what it is asked to send and plays back a scripted reply.
#include "keycore/user_key_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "testsupport/scripted_transport.h"

namespace keyaccess {
namespace {

using testsupport::ScriptedTransport;

const std::uint8_t kBlock[16] = {0x0A, 1, 0x4A, 2, 0x8A, 3, 0xCA, 4, 0x0B, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0};
const std::uint8_t kKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};
const std::uint8_t kInput[8] = {9, 10, 11, 12, 13, 14, 15, 16};

struct RequestCase {
  const char* name;
  std::function<int(UserKeyCommands&)> call;
  // Compared as a whole vector with what the transport recorded, so a missing, extra or reordered
  // byte fails the case.
  std::vector<std::uint8_t> request;  // positions 1..n
  // The number of reply bytes the command has to ask the transport for, checked apart from the
  // request.
  std::size_t reply_length;
};

TEST(UserKeyCommands, SendsTheRequestBytesOfEachCommand) {
  // Three leading bytes, the 16 of the block, then the four registers in order: 23 bytes in all.
  std::vector<std::uint8_t> run_block{0x15, 0x08, 0x03};
  run_block.insert(run_block.end(), kBlock, kBlock + 16);
  run_block.insert(run_block.end(), {0x11, 0x22, 0x33, 0x44});
  // The extended run differs from the plain one in the two bytes patched below; block and
  // registers are the same. The 5 is the slot handed to run_block_ex in the table.
  std::vector<std::uint8_t> run_block_ex = run_block;
  run_block_ex[1] = 5;  // start slot
  run_block_ex[2] = 0x05;
  std::vector<std::uint8_t> decrypt{0x11, 0x08, 0x04};
  decrypt.insert(decrypt.end(), kKey, kKey + 8);
  decrypt.insert(decrypt.end(), kInput, kInput + 8);
  // The eight key bytes follow the three leading ones, then come the address 20 and the count 8.
  // That makes 13 bytes, and the resize adds seven zeros, so the padding is part of what is
  // checked.
  std::vector<std::uint8_t> protected_read{0x11, 9, 0xF3, 1, 2, 3, 4, 5, 6, 7, 8, 20, 8};
  protected_read.resize(20, 0);

  std::int32_t i1, i2, i3;
  std::uint8_t byte;
  std::uint8_t out[16];
  BlockFlow flow;
  // The addresses sit on both sides of 255 because the low eight bits travel in the fifth byte and
  // bit 8 becomes 0x20 in the fourth. Reading 256 turns 0x80 into 0xA0 with low byte 0x00; writing
  // 300 (256 + 44) turns 0x40 into 0x60 with low byte 0x2C. The last result expects an empty
  // request: it only receives five bytes.
  const std::vector<RequestCase> cases = {
      {"id and version", [&](auto& k) { return k.get_id_version(i1, i2, ""); }, {1, 5, 1}, 6},
      {"type", [&](auto& k) { return k.get_type_ids(i1, i2, i3, ""); }, {1, 5, 2}, 10},
      {"run block", [&](auto& k) { KeyRegisters r{0x11, 0x22, 0x33, 0x44}; return k.run_block(kBlock, r, ""); }, run_block, 5},
      {"run block ex", [&](auto& k) { KeyRegisters r{0x11, 0x22, 0x33, 0x44}; return k.run_block_ex(kBlock, r, "", 5, flow); }, run_block_ex, 8},
      {"decrypt", [&](auto& k) { return k.decrypt8(kKey, kInput, out, ""); }, decrypt, 9},
      {"read byte 0", [&](auto& k) { return k.read_byte(byte, 0, ""); }, {7, 8, 0x10, 0x80, 0x00, 0, 0}, 2},
      {"read byte 255", [&](auto& k) { return k.read_byte(byte, 255, ""); }, {7, 8, 0x10, 0x80, 0xFF, 0, 0}, 2},
      {"read byte 256", [&](auto& k) { return k.read_byte(byte, 256, ""); }, {7, 8, 0x10, 0xA0, 0x00, 0, 0}, 2},
      {"read byte 511", [&](auto& k) { return k.read_byte(byte, 511, ""); }, {7, 8, 0x10, 0xA0, 0xFF, 0, 0}, 2},
      {"write byte 3", [&](auto& k) { return k.write_byte(0x5A, 3, ""); }, {7, 8, 0x11, 0x40, 0x03, 0x5A, 0}, 2},
      {"write byte 300", [&](auto& k) { return k.write_byte(0x5A, 300, ""); }, {7, 8, 0x11, 0x60, 0x2C, 0x5A, 0}, 2},
      {"protected read 20+8", [&](auto& k) { return k.read_protected(out, 20, 8, kKey, ""); }, protected_read, 9},
      {"last result", [&](auto& k) { KeyRegisters r; return k.read_last_result(r, ""); }, {}, 5},
  };
  for (const auto& c : cases) {
    // A fresh transport for each case, so that bytes recorded for one command cannot satisfy the
    // next. This matters most for the last result, which must leave the record empty.
    ScriptedTransport transport;
    UserKeyCommands key(transport);
    // The return code is dropped on purpose: this test is about what goes out, and the status
    // rules have their own test.
    c.call(key);
    EXPECT_EQ(transport.sent, c.request) << c.name;
    EXPECT_EQ(transport.asked, c.reply_length) << c.name;
  }
}

TEST(UserKeyCommands, RefusesBadArgumentsBeforeAnyExchange) {
  // One transport serves all the refusals, so the single count at the end covers every call.
  ScriptedTransport transport;
  UserKeyCommands key(transport);
  std::uint8_t byte = 0, data[32];
  // 512 is the first address past the end; 511 is sent in the request test.
  EXPECT_EQ(key.read_byte(byte, 512, ""), kAddressOutOfRange);
  EXPECT_EQ(key.read_byte(byte, -1, ""), kAddressOutOfRange);
  EXPECT_EQ(key.write_byte(1, 512, ""), kAddressOutOfRange);
  EXPECT_EQ(key.write_byte(1, -1, ""), kAddressOutOfRange);
  // 21 + 8 = 29 passes the end of the 28-byte area by one, whereas 20 + 8 = 28 just fits and is
  // sent in the request test.
  EXPECT_EQ(key.read_protected(data, 21, 8, kKey, ""), kAddressOutOfRange);
  EXPECT_EQ(key.read_protected(data, -1, 1, kKey, ""), kAddressOutOfRange);
  EXPECT_EQ(key.read_protected(data, 0, 0, kKey, ""), kAddressOutOfRange);
  // The sum 3 - 2 = 1 lies inside the area, so the sign of the count has to be tested by itself.
  // Zero and negative counts share the code of a bad address.
  EXPECT_EQ(key.read_protected(data, 3, -2, kKey, ""), kAddressOutOfRange);
  EXPECT_EQ(transport.calls, 0);
}

TEST(UserKeyCommands, ProtectedReadOverSixteenBytesInRangeIsTooLarge) {
  ScriptedTransport transport;
  UserKeyCommands key(transport);
  std::uint8_t data[32];
  // 0 + 17 stays within the 28-byte area, so the count rule decides.
  EXPECT_EQ(key.read_protected(data, 0, 17, kKey, ""), kProtectedCountTooLarge);
  EXPECT_EQ(transport.calls, 0);
}

TEST(UserKeyCommands, StatusRules) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> answer;
    std::function<int(UserKeyCommands&)> call;
    int expected;
  };
  // Starting values that differ from what the refused answers carry, so that an output written in
  // spite of a refusal shows up after the loop.
  std::int32_t i1 = -7, i2 = -7, i3 = -7;
  std::uint8_t byte = 0, data[16] = {};
  KeyRegisters regs{1, 2, 3, 4};
  // The first answer byte is the status, but its meaning depends on the command. For identity,
  // type, run and decrypt a 1 is a refusal. A byte write looks at the second byte instead: {0x99,
  // 1} succeeds and {0x00, 0} fails. A protected read gives 0xFF a code of its own, and 0x00 gets
  // the same code as a refused byte read.
  const std::vector<Case> cases = {
      {"identity refused", {1, 16, 0x12, 0x34, 0x56, 0x78}, [&](auto& k) { return k.get_id_version(i1, i2, ""); }, kKeyRefused},
      {"type refused", {1, 3}, [&](auto& k) { return k.get_type_ids(i1, i2, i3, ""); }, kKeyRefused},
      {"run refused", {1, 9, 9, 9, 9}, [&](auto& k) { return k.run_block(kBlock, regs, ""); }, kKeyRefused},
      {"decrypt refused", {1}, [&](auto& k) { return k.decrypt8(kKey, kInput, data, ""); }, kKeyRefused},
      {"read not 0x55", {0x00, 7}, [&](auto& k) { return k.read_byte(byte, 1, ""); }, kReadRefused},
      {"write acknowledged whatever the status", {0x99, 1}, [&](auto& k) { return k.write_byte(1, 1, ""); }, 0},
      {"write not acknowledged", {0x00, 0}, [&](auto& k) { return k.write_byte(1, 1, ""); }, kWriteNotAcknowledged},
      {"protected 0xFF before 0x55 test", {0xFF}, [&](auto& k) { return k.read_protected(data, 0, 4, kKey, ""); }, kProtectedReadRefused},
      {"protected other status", {0x00}, [&](auto& k) { return k.read_protected(data, 0, 4, kKey, ""); }, kReadRefused},
  };
  for (const auto& c : cases) {
    ScriptedTransport transport;
    transport.answer = c.answer;
    UserKeyCommands key(transport);
    EXPECT_EQ(c.call(key), c.expected) << c.name;
  }
  // Refused commands write no output.
  EXPECT_EQ(i1, -7);
  EXPECT_EQ(i2, -7);
  EXPECT_EQ(i3, -7);
  // The parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ((regs), (KeyRegisters{1, 2, 3, 4}));
  // The refused byte read carried a 7 after its status; a 0 here shows that it was not stored.
  EXPECT_EQ(byte, 0);
}

TEST(UserKeyCommands, DecodesAnswers) {
  ScriptedTransport transport;
  UserKeyCommands key(transport);
  std::int32_t id = 0, version = 0;
  // After the status come the version, 16, and the id with its most significant byte first.
  transport.answer = {0, 16, 0x12, 0x34, 0x56, 0x78};
  ASSERT_EQ(key.get_id_version(id, version, ""), 0);
  EXPECT_EQ(id, 0x12345678);
  EXPECT_EQ(version, 16);

  KeyRegisters regs{};
  BlockFlow flow;
  // Status, four registers, flow, offset, position. The offset is a signed byte, so 0xFE has to
  // come out as -2 and not 254.
  transport.answer = {0, 5, 6, 7, 8, 1, 0xFE, 11};
  ASSERT_EQ(key.run_block_ex(kBlock, regs, "", 0, flow), 0);
  EXPECT_EQ(regs, (KeyRegisters{5, 6, 7, 8}));
  EXPECT_EQ(flow.flow, 1);
  EXPECT_EQ(flow.offset, -2);
  EXPECT_EQ(flow.position, 11);

  // The pending result of the last run is read without looking at the status.
  transport.answer = {0x77, 1, 2, 3, 4};
  // regs still holds 5 to 8 from the run above, so the values expected next can only come from
  // this answer.
  ASSERT_EQ(key.read_last_result(regs, ""), 0);
  EXPECT_EQ(regs, (KeyRegisters{1, 2, 3, 4}));
}

TEST(UserKeyCommands, TransportFailureWritesNothing) {
  // Each transport code has to reach the caller unchanged, not folded into one of the command's
  // own codes.
  for (int code : {kNoKey, kSendFailed, kReceiveFailed}) {
    ScriptedTransport transport;
    transport.result = code;
    UserKeyCommands key(transport);
    std::uint8_t byte = 42;
    EXPECT_EQ(key.read_byte(byte, 1, ""), code);
    EXPECT_EQ(byte, 42);
  }
}

}  // namespace
}  // namespace keyaccess
