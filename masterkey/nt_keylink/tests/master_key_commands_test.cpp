// Request bytes and reply checks of the master key's commands, against a transport that
// records the request and plays back a scripted reply.
#include "masterkey/master_key_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "testsupport/scripted_transport.h"

namespace masterkey {
namespace {

using testsupport::ScriptedTransport;

using Data = std::array<std::uint8_t, 8>;
// No byte here occurs in the scripted replies below, so data left alone cannot be mistaken for an
// enciphered answer.
constexpr Data kData = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};

TEST(MasterKeyCommands, IdentityRequestAndAnswer) {
  ScriptedTransport transport;
  // Status, version, then the identity most significant byte first: 0x12 << 24 | 0x34 << 16 | 0x56
  // << 8 | 0x78 gives 0x12345678.
  transport.answer = {0, 17, 0x12, 0x34, 0x56, 0x78};
  MasterKeyCommands key(transport);
  std::int32_t id = 0, version = 0;
  ASSERT_EQ(key.get_id_version(id, version), 0);
  EXPECT_EQ(transport.sent, (std::vector<std::uint8_t>{0x01, 0x05, 0x01}));
  EXPECT_EQ(transport.asked, 6u);
  EXPECT_EQ(transport.path, "");  // always the first master key found
  EXPECT_EQ(version, 17);
  EXPECT_EQ(id, 0x12345678);
}

TEST(MasterKeyCommands, EncipherRequestCarriesCodesMostSignificantByteFirst) {
  ScriptedTransport transport;
  // The 0xEE bytes flank the eight data bytes: a copy that started one position early or late
  // would bring one of them into data.
  transport.answer = {0, 0xEE, 1, 2, 3, 4, 5, 6, 7, 8, 0xEE};
  MasterKeyCommands key(transport);
  Data data = kData;
  ASSERT_EQ(key.encipher(0x89ABCDEF, 0x01234567, data), 0);
  // Three header bytes, two codes of 4 bytes and 8 data bytes make 19; the leading 0x11 (17)
  // counts the command byte and the 16 after it.
  EXPECT_EQ(transport.sent, (std::vector<std::uint8_t>{0x11, 0x0A, 0x06, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23,
                                                       0x45, 0x67, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6,
                                                       0xA7}));
  EXPECT_EQ(transport.asked, 11u);
  EXPECT_EQ(data, (Data{1, 2, 3, 4, 5, 6, 7, 8}));  // r2..r9; r1 and r10 unused
}

TEST(MasterKeyCommands, StatusRules) {
  struct Case {
    const char* what;
    std::uint8_t status;
    int identity;  // result of the identity command
    int encipher;  // result of the encipher command
  };
  // Status 2 separates the two rules: the identity takes only 0, while encipher takes everything
  // but 1.
  const Case cases[] = {
      {"status 0", 0, 0, 0},
      {"status 1", 1, keyaccess::kKeyRefused, keyaccess::kKeyRefused},
      {"status 2", 2, keyaccess::kKeyRefused, 0},  // encipher refuses only with 1
      {"status 0x55", 0x55, keyaccess::kKeyRefused, 0},
  };
  for (const Case& c : cases) {
    ScriptedTransport transport;
    transport.answer = {c.status, 17, 0, 0, 0, 9, 0, 0, 0, 0, 0};
    MasterKeyCommands key(transport);
    std::int32_t id = -1, version = -1;
    EXPECT_EQ(key.get_id_version(id, version), c.identity) << c.what;
    if (c.identity != 0) {
      // The reply holds version 17 and identity 9, so -1 in both shows that the status was checked
      // before either output was written.
      EXPECT_EQ(std::make_pair(id, version), std::make_pair(-1, -1)) << c.what;
    }

    transport.answer = {c.status, 0, 9, 9, 9, 9, 9, 9, 9, 9, 0};
    Data data = kData;
    EXPECT_EQ(key.encipher(1, 2, data), c.encipher) << c.what;
    const Data nines = {9, 9, 9, 9, 9, 9, 9, 9};
    // An accepted status must deliver r2..r9, all nines; a refused one must leave the plain bytes,
    // since encipher works in place.
    EXPECT_EQ(data, c.encipher == 0 ? nines : kData) << c.what;
  }
}

TEST(MasterKeyCommands, ExchangeFailuresPassThroughAndWriteNothing) {
  // The exchange's own code is returned before the reply is looked at, so no answer needs
  // scripting here.
  for (int failure : {keyaccess::kNoKey, keyaccess::kSendFailed, keyaccess::kReceiveFailed}) {
    ScriptedTransport transport;
    transport.result = failure;
    MasterKeyCommands key(transport);
    std::int32_t id = -1, version = -1;
    EXPECT_EQ(key.get_id_version(id, version), failure);
    EXPECT_EQ(std::make_pair(id, version), std::make_pair(-1, -1));
    Data data = kData;
    EXPECT_EQ(key.encipher(1, 2, data), failure);
    EXPECT_EQ(data, kData);
  }
}

}  // namespace
}  // namespace masterkey
