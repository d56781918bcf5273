// Request bytes, argument checks and status rules of the protected write command.
#include <gtest/gtest.h>

#include <vector>

#include "keycore/user_key_commands.h"
#include "testsupport/scripted_transport.h"

namespace keyaccess {
namespace {

using testsupport::ScriptedTransport;

const std::uint8_t kPassword[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
const std::uint8_t kData[6] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};

// The expected bytes from position 1 on: 3 header bytes, 8 of password, address, count and 6 of
// data, 19 in all. A count of 1 gives 0xA1 and five zeros, so the test also checks that unused
// data positions are sent as zero.
std::vector<std::uint8_t> request(std::uint8_t address, std::uint8_t count) {
  std::vector<std::uint8_t> r{0x11, 0x01, 0xF4};
  r.insert(r.end(), kPassword, kPassword + 8);
  r.push_back(address);
  r.push_back(count);
  for (int i = 0; i < 6; ++i) r.push_back(i < count ? kData[i] : 0);
  return r;
}

TEST(ProtectedWriteCommand, SendsPasswordAddressCountAndData) {
  struct Case {
    std::int16_t address, count;
  };
  // A data piece of 6, a short rest, and a password half at the end of the area.
  for (const Case c : {Case{0, 6}, Case{24, 4}, Case{27, 1}, Case{40, 4}}) {
    ScriptedTransport transport;
    transport.answer = {0x55};
    UserKeyCommands key(transport);
    EXPECT_EQ(key.write_protected(kData, c.address, c.count, kPassword, ""), 0);
    EXPECT_EQ(transport.sent, request(std::uint8_t(c.address), std::uint8_t(c.count)))
        << c.address << "+" << c.count;
    // Only the status byte is requested.
    EXPECT_EQ(transport.asked, 1u);
  }
}

TEST(ProtectedWriteCommand, RefusesBadArgumentsBeforeAnyExchange) {
  struct Case {
    std::int16_t address, count;
    int expected;
  };
  // 41 + 4 is 45, one past the area of 44. 20 + 8 is 28 and fits, so there the piece limit of 6
  // decides.
  const Case cases[] = {
      {-1, 1, kAddressOutOfRange}, {0, 0, kAddressOutOfRange}, {3, -2, kAddressOutOfRange},
      {41, 4, kAddressOutOfRange},  // past the read password
      {0, 7, kProtectedCountTooLarge}, {20, 8, kProtectedCountTooLarge},
  };
  for (const Case& c : cases) {
    // A new transport for each case, so that calls counts this case alone.
    ScriptedTransport transport;
    UserKeyCommands key(transport);
    EXPECT_EQ(key.write_protected(kData, c.address, c.count, kPassword, ""), c.expected)
        << c.address << "+" << c.count;
    EXPECT_EQ(transport.calls, 0);
  }
}

// A status of 0x00, which means success for the id and block commands, must count as a failure
// here.
TEST(ProtectedWriteCommand, StatusRules) {
  struct Case {
    std::uint8_t status;
    int expected;
  };
  // 0x55 done, 0xFF refused, anything else: a key without the protected area.
  for (const Case c : {Case{0x55, 0}, Case{0xFF, kProtectedWriteRefused}, Case{0x00, kWriteNotAcknowledged},
                       Case{0x01, kWriteNotAcknowledged}}) {
    ScriptedTransport transport;
    transport.answer = {c.status};
    UserKeyCommands key(transport);
    EXPECT_EQ(key.write_protected(kData, 0, 6, kPassword, ""), c.expected) << int(c.status);
  }
}

// No answer is scripted: the transport's code has to come back as it is, not turned into a status
// error from the zeroed reply.
TEST(ProtectedWriteCommand, TransportFailureIsPassedOn) {
  for (int code : {kNoKey, kSendFailed, kReceiveFailed}) {
    ScriptedTransport transport;
    transport.result = code;
    UserKeyCommands key(transport);
    EXPECT_EQ(key.write_protected(kData, 0, 6, kPassword, ""), code);
  }
}

}  // namespace
}  // namespace keyaccess
