// The protected area of clock keys: which password authorises which read or write.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "keysim/key_state.h"
#include "testsupport/param_name.h"

namespace keysim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Password = std::array<std::uint8_t, kPasswordLength>;

constexpr std::uint8_t kDone = 0x55;
constexpr std::uint8_t kRefused = 0xFF;
constexpr Password kWrite = {'w', 'r', 'i', 't', 'e', 'p', 'w', '1'};
constexpr Password kRead = {'r', 'e', 'a', 'd', 'p', 'w', 'd', '2'};
constexpr Password kWrong = {0, 0, 0, 0, 0, 0, 0, 1};
// The factory value that the publisher's tools assume: "5A3C9E17" in each half.
constexpr Password kFactory = {0x5A, 0x3C, 0x9E, 0x17, 0x5A, 0x3C, 0x9E, 0x17};

Bytes read_request(const Password& password, std::uint8_t address, std::uint8_t count) {
  Bytes request = {0x11, static_cast<std::uint8_t>(count + 1), 0xF3};
  request.insert(request.end(), password.begin(), password.end());
  request.insert(request.end(), {address, count});
  return request;
}

Bytes write_request(const Password& password, std::uint8_t address, const Bytes& data) {
  Bytes request = {0x11, 0x01, 0xF4};
  request.insert(request.end(), password.begin(), password.end());
  request.insert(request.end(), {address, static_cast<std::uint8_t>(data.size())});
  request.insert(request.end(), data.begin(), data.end());
  return request;
}

// A clock key whose passwords differ: write password kWrite, read password kRead.
KeyState clock_key() {
  KeyState key = make_user_key(5, kUserKeyVersion, kClockKeyType);
  std::copy(kWrite.begin(), kWrite.end(), key.protected_area.begin() + kWritePasswordAddress);
  std::copy(kRead.begin(), kRead.end(), key.protected_area.begin() + kReadPasswordAddress);
  for (std::size_t i = 0; i < kProtectedDataSize; ++i) key.protected_area[i] = static_cast<std::uint8_t>(0xD0 + i);
  return key;
}

TEST(ProtectedArea, FactoryPasswordsOpenAFreshClockKey) {
  KeyState key = make_user_key(5, kUserKeyVersion, kClockKeyType);
  EXPECT_EQ(answer_command(key, write_request(kFactory, 0, {1, 2, 3}))[0], kDone);
  const auto answer = answer_command(key, read_request(kFactory, 0, 4));
  EXPECT_EQ(answer[0], kDone);
  EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 5), (Bytes{1, 2, 3, 0}));
}

struct AccessCase {
  const char* what;
  Bytes request;
  std::uint8_t status;
};

class ProtectedAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(ProtectedAccess, AnswersAndChangesOnlyWhatIsAuthorised) {
  const AccessCase& c = GetParam();
  KeyState key = clock_key();
  const KeyState before = key;
  const auto answer = answer_command(key, c.request);
  EXPECT_EQ(answer[0], c.status) << c.what;
  if (c.status == kRefused) {
    EXPECT_EQ(key, before) << c.what;
  } else if (c.request[2] == 0xF4) {
    EXPECT_NE(key, before) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    WhichPassword, ProtectedAccess,
    ::testing::Values(
        AccessCase{"read data with the read password", read_request(kRead, 0, 16), kDone},
        AccessCase{"read the last data byte", read_request(kRead, 27, 1), kDone},
        AccessCase{"read data with the write password", read_request(kWrite, 0, 16), kRefused},
        AccessCase{"read data with a wrong password", read_request(kWrong, 0, 1), kRefused},
        AccessCase{"read past the data", read_request(kRead, 20, 9), kRefused},
        AccessCase{"read the write password", read_request(kRead, 28, 8), kRefused},
        AccessCase{"read the read password", read_request(kRead, 36, 8), kRefused},
        AccessCase{"read 17 bytes", read_request(kRead, 0, 17), kRefused},
        AccessCase{"read 0 bytes", read_request(kRead, 0, 0), kRefused},
        AccessCase{"write data with the write password", write_request(kWrite, 0, {9, 9, 9, 9, 9, 9}), kDone},
        AccessCase{"write the last data byte", write_request(kWrite, 27, {9}), kDone},
        AccessCase{"write data with the read password", write_request(kRead, 0, {9}), kRefused},
        AccessCase{"write data with a wrong password", write_request(kWrong, 0, {9}), kRefused},
        AccessCase{"write the write password under itself", write_request(kWrite, 28, {1, 2, 3, 4}), kDone},
        AccessCase{"write its second half under itself", write_request(kWrite, 32, {1, 2, 3, 4}), kDone},
        AccessCase{"write the write password under the read password", write_request(kRead, 28, {1, 2, 3, 4}),
                   kRefused},
        AccessCase{"write the read password under itself", write_request(kRead, 36, {1, 2, 3, 4}), kDone},
        AccessCase{"write its last half under itself", write_request(kRead, 40, {1, 2, 3, 4}), kDone},
        AccessCase{"write the read password under the write password", write_request(kWrite, 40, {1, 2, 3, 4}),
                   kRefused},
        AccessCase{"write across both passwords", write_request(kWrite, 34, {1, 2, 3, 4}), kRefused},
        AccessCase{"write past the area", write_request(kRead, 42, {1, 2, 3}), kRefused},
        AccessCase{"write 7 bytes", write_request(kWrite, 0, {1, 2, 3, 4, 5, 6, 7}), kRefused},
        AccessCase{"write 0 bytes", write_request(kWrite, 0, {}), kRefused}),
    testsupport::NameFromWhat());

TEST(ProtectedArea, ReadReturnsTheBytesAsked) {
  KeyState key = clock_key();
  const auto answer = answer_command(key, read_request(kRead, 12, 16));
  ASSERT_EQ(answer[0], kDone);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(answer[1 + i], 0xD0 + 12 + i);
  EXPECT_EQ(answer[17], 0);
}

TEST(ProtectedArea, WriteStoresTheBytesGiven) {
  KeyState key = clock_key();
  ASSERT_EQ(answer_command(key, write_request(kWrite, 22, {1, 2, 3, 4, 5, 6}))[0], kDone);
  EXPECT_EQ(Bytes(key.protected_area.begin() + 21, key.protected_area.begin() + 29),
            (Bytes{0xD0 + 21, 1, 2, 3, 4, 5, 6, kWrite[0]}));
}

TEST(ProtectedArea, PasswordChangeInTwoHalves) {
  // As the library changes the write password: the first half under the old password, the
  // second under the new first half followed by the old second half.
  const Password fresh = {'n', 'e', 'w', '-', 'p', 'a', 's', 's'};
  KeyState key = clock_key();
  ASSERT_EQ(answer_command(key, write_request(kWrite, 28, {fresh[0], fresh[1], fresh[2], fresh[3]}))[0], kDone);
  const Password half = {fresh[0], fresh[1], fresh[2], fresh[3], kWrite[4], kWrite[5], kWrite[6], kWrite[7]};
  EXPECT_EQ(answer_command(key, write_request(kWrite, 32, {fresh[4], fresh[5], fresh[6], fresh[7]}))[0], kRefused);
  ASSERT_EQ(answer_command(key, write_request(half, 32, {fresh[4], fresh[5], fresh[6], fresh[7]}))[0], kDone);

  EXPECT_EQ(answer_command(key, write_request(kWrite, 0, {1}))[0], kRefused);
  EXPECT_EQ(answer_command(key, write_request(fresh, 0, {1}))[0], kDone);
  // The read password is untouched.
  EXPECT_EQ(answer_command(key, read_request(kRead, 0, 1))[0], kDone);
  EXPECT_EQ(answer_command(key, read_request(fresh, 0, 1))[0], kRefused);
}

TEST(ProtectedArea, KeysOfOtherTypesAnswerNeitherDoneNorRefused) {
  for (std::uint8_t type : {0, 1, 3, 5, 7}) {
    KeyState key = make_user_key(1, kUserKeyVersion, type);
    const KeyState before = key;
    for (const Bytes& request : {read_request(kFactoryPassword, 0, 1), write_request(kFactoryPassword, 0, {1})}) {
      const std::uint8_t status = answer_command(key, request)[0];
      EXPECT_NE(status, kDone) << int{type};
      EXPECT_NE(status, kRefused) << int{type};
    }
    EXPECT_EQ(key, before);
  }
}

}  // namespace
}  // namespace keysim
