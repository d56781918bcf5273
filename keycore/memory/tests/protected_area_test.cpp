// Piece splits, partial results and password changes of the protected area, against a
// transport that records each command and can fail chosen exchanges.
#include "keycore/protected_area.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "testsupport/scripted_transport.h"

namespace keyaccess {
namespace {

using testsupport::ScriptedTransport;

using Pieces = std::vector<std::pair<int, int>>;  // (address, count) of each command

// Each sent request becomes one (address, count) pair, in sending order, taken from indexes 11 and
// 12, so a test can compare the whole split at once.
Pieces pieces_sent(const ScriptedTransport& transport) {
  Pieces pieces;
  for (const auto& request : transport.all_sent) pieces.emplace_back(request[11], request[12]);
  return pieces;
}

// The two passwords differ in every byte, so a request that mixes their halves shows which half
// came from which.
const std::uint8_t kOld[8] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
const std::uint8_t kNew[8] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28};

struct SplitCase {
  std::int16_t address, length;
  Pieces pieces;
};

// Reading 28 bytes from address 0 takes 16 bytes, then the 12 left at address 16. A length of 0
// succeeds with no command sent.
TEST(ProtectedArea, ReadsInPiecesOfSixteen) {
  const SplitCase cases[] = {
      {0, 28, {{0, 16}, {16, 12}}},
      {20, 8, {{20, 8}}},
      {0, 16, {{0, 16}}},
      {3, 0, {}},
  };
  for (const SplitCase& c : cases) {
    ScriptedTransport transport;
    // A bare status byte, used for every piece: only the return code and the split are checked
    // here, not the bytes read.
    transport.answer = {0x55};
    UserKeyCommands key(transport);
    std::uint8_t out[28];
    EXPECT_EQ(read_protected_area(key, out, c.address, c.length, kOld, ""), 0);
    EXPECT_EQ(pieces_sent(transport), c.pieces) << c.address << "+" << c.length;
  }
}

// Writes split at six bytes, so 13 bytes from address 0 go out as 6, 6 and a last piece of 1 at
// address 12.
TEST(ProtectedArea, WritesInPiecesOfSix) {
  const SplitCase cases[] = {
      {0, 28, {{0, 6}, {6, 6}, {12, 6}, {18, 6}, {24, 4}}},
      {0, 13, {{0, 6}, {6, 6}, {12, 1}}},
      {22, 6, {{22, 6}}},
      {0, 0, {}},
  };
  for (const SplitCase& c : cases) {
    ScriptedTransport transport;
    transport.answer = {0x55};
    UserKeyCommands key(transport);
    std::uint8_t data[28] = {};
    EXPECT_EQ(write_protected_area(key, data, c.address, c.length, kOld, ""), 0);
    EXPECT_EQ(pieces_sent(transport), c.pieces) << c.address << "+" << c.length;
  }
}

// The area ends after byte 27. 12 + 17 reaches 29, one byte too far; 28 + 1 starts just past the
// end; the other two have a negative address and a length over 28. Neither reading nor writing may
// send anything.
TEST(ProtectedArea, RangeIsCheckedBeforeAnyExchange) {
  const std::pair<std::int16_t, std::int16_t> cases[] = {{12, 17}, {-1, 1}, {28, 1}, {0, 29}};
  for (const auto& [address, length] : cases) {
    ScriptedTransport transport;
    UserKeyCommands key(transport);
    std::uint8_t buffer[32] = {};
    EXPECT_EQ(read_protected_area(key, buffer, address, length, kOld, ""), kAddressOutOfRange);
    EXPECT_EQ(write_protected_area(key, buffer, address, length, kOld, ""), kAddressOutOfRange);
    EXPECT_EQ(transport.calls, 0);
  }
}

TEST(ProtectedArea, FailedPieceLeavesItsBytesAndLaterOnesUntouched) {
  ScriptedTransport transport;
  // One status byte, 0x55, followed by the 16 data bytes of a full read piece; the second answer,
  // 0xFF, then refuses the piece at address 16.
  std::vector<std::uint8_t> first(17, 0xAB);
  first[0] = 0x55;
  transport.answers = {first, {0xFF}};
  UserKeyCommands key(transport);
  std::uint8_t out[28];
  // Known zeros beforehand let the last loop prove that bytes 16 to 27 were not written.
  std::fill(std::begin(out), std::end(out), 0x00);
  EXPECT_EQ(read_protected_area(key, out, 0, 28, kOld, ""), kProtectedReadRefused);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], 0xAB) << i;
  for (int i = 16; i < 28; ++i) EXPECT_EQ(out[i], 0x00) << i;
}

// 28 bytes would need five pieces. Two exchanges show that the refused second piece is neither
// tried again nor followed by the third.
TEST(ProtectedArea, FailedWritePieceEndsTheWrite) {
  ScriptedTransport transport;
  transport.answers = {{0x55}, {0xFF}};
  UserKeyCommands key(transport);
  std::uint8_t data[28] = {};
  EXPECT_EQ(write_protected_area(key, data, 0, 28, kOld, ""), kProtectedWriteRefused);
  EXPECT_EQ(transport.calls, 2);
}

// Password and data bytes of a protected write request (positions 4..11 and 14..17).
std::vector<std::uint8_t> password_of(const std::vector<std::uint8_t>& request) {
  // Positions count from 1 and indexes from 0, so position 4 is index 3; the end index 11 is
  // excluded, which gives eight bytes.
  return {request.begin() + 3, request.begin() + 11};
}
std::vector<std::uint8_t> half_of(const std::vector<std::uint8_t>& request) {
  return {request.begin() + 13, request.begin() + 17};
}

// Once the first half is written, the key holds 21 22 23 24 15 16 17 18. The second request must
// carry that mixed password, since neither kOld nor kNew matches what the key then holds.
TEST(PasswordChange, FirstHalfUnderTheOldPasswordSecondUnderTheHalfChangedOne) {
  for (std::int16_t address : {kWritePasswordAddress, kReadPasswordAddress}) {
    ScriptedTransport transport;
    transport.answer = {0x55};
    UserKeyCommands key(transport);
    ASSERT_EQ(change_protected_password(key, kOld, kNew, address, ""), 0);
    // An assertion that stops the test, because the lines below index both requests.
    ASSERT_EQ(transport.all_sent.size(), 2u);
    EXPECT_EQ(pieces_sent(transport), (Pieces{{address, 4}, {address + 4, 4}}));
    const auto& first = transport.all_sent[0];
    const auto& second = transport.all_sent[1];
    EXPECT_EQ(password_of(first), std::vector<std::uint8_t>(kOld, kOld + 8));
    EXPECT_EQ(half_of(first), std::vector<std::uint8_t>(kNew, kNew + 4));
    EXPECT_EQ(password_of(second),
              (std::vector<std::uint8_t>{0x21, 0x22, 0x23, 0x24, 0x15, 0x16, 0x17, 0x18}));
    EXPECT_EQ(half_of(second), std::vector<std::uint8_t>(kNew + 4, kNew + 8));
  }
}

// The first half gets a single try, as a failure there leaves the old password whole. The second
// half gets up to three, so the most exchanges is 1 + 3 = 4, and only when all three fail is the
// password reported as perhaps half changed.
TEST(PasswordChange, Outcomes) {
  struct Case {
    const char* what;
    std::vector<int> results;  // of the exchanges in turn; 0 answers 0x55
    std::vector<std::vector<std::uint8_t>> answers;
    int expected;
    int exchanges;
  };
  const Case cases[] = {
      {"refused first half changes nothing", {}, {{0xFF}}, kProtectedWriteRefused, 1},
      {"first half not delivered", {kSendFailed}, {}, kSendFailed, 1},
      {"second half tried again", {0, kReceiveFailed}, {}, 0, 3},
      {"second half fails twice, then lands", {0, kSendFailed, kReceiveFailed}, {}, 0, 4},
      {"second half never lands", {0, kSendFailed, kSendFailed, kSendFailed}, {}, kPasswordMayBeHalfChanged, 4},
      {"second half refused every time", {}, {{0x55}, {0xFF}, {0xFF}, {0xFF}}, kPasswordMayBeHalfChanged, 4},
  };
  for (const Case& c : cases) {
    ScriptedTransport transport;
    // Serves the exchanges that a case's own lists do not cover, such as the third one in "second
    // half tried again".
    transport.answer = {0x55};
    transport.results = c.results;
    transport.answers = c.answers;
    UserKeyCommands key(transport);
    EXPECT_EQ(change_protected_password(key, kOld, kNew, kWritePasswordAddress, ""), c.expected) << c.what;
    EXPECT_EQ(transport.calls, c.exchanges) << c.what;
  }
}

// Any address other than the two password addresses is refused before the key is asked, even 0 and
// 24, which lie inside the data area.
TEST(PasswordChange, OnlyThePasswordAddressesAreChanged) {
  for (std::int16_t address : {0, 24, 32, 40}) {
    ScriptedTransport transport;
    UserKeyCommands key(transport);
    EXPECT_EQ(change_protected_password(key, kOld, kNew, address, ""), kAddressOutOfRange);
    EXPECT_EQ(transport.calls, 0);
  }
}

}  // namespace
}  // namespace keyaccess
