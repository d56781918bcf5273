// The protected-area exports on a simulated clock key: transfers, ranges, and which
// password authorises what.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "qorv_ex.h"
#include "testsupport/sim_keys.h"

namespace {

// The factory value of both passwords of a simulated clock key.
constexpr const char* kFactory1 = "5A3C9E17";
// A password is passed as two texts, each giving four of its eight bytes. Both factory halves are
// equal, so swapped halves would go unnoticed with them; the password test sets halves that
// differ.
constexpr const char* kFactory2 = "5A3C9E17";

// Gives each test a clock key with its log on, so that exchanges() can show which calls were
// refused before the key was asked.
class ProtectedAreaExports : public ::testing::Test {
 protected:
  void SetUp() override {
    // The type matters: a key added without it has no protected area, and the same calls fail with
    // other codes.
    path_ = keys_.add_user_key("clock", 7, keysim::kUserKeyVersion, keysim::kClockKeyType);
    keys_.set_logging("clock", true);
  }
  const char* path() const { return path_.c_str(); }
  std::size_t exchanges() { return keys_.sent_requests("clock").size(); }
  // A copy of the whole area as it is at the call. Bytes 0 to 27 are data, 28 to 35 the write
  // password and 36 to 43 the read password.
  std::array<std::uint8_t, keysim::kProtectedSize> area() { return keys_.state("clock").protected_area; }

  testsupport::SimKeys keys_;
  std::string path_;
};

TEST_F(ProtectedAreaExports, WholeAreaRoundTrip) {
  std::uint8_t data[28], back[28] = {};
  for (int i = 0; i < 28; ++i) data[i] = std::uint8_t(0xC0 + i);
  ASSERT_EQ(NT_BWriteEx(data, 0, 28, kFactory1, kFactory2, path()), 0);
  EXPECT_EQ(exchanges(), 5u);
  // The write took five requests, so the log is emptied to count the read alone.
  keys_.clear_log("clock");
  ASSERT_EQ(NT_BReadEx(back, 0, 28, kFactory1, kFactory2, path()), 0);
  EXPECT_EQ(exchanges(), 2u);
  EXPECT_EQ(0, std::memcmp(data, back, 28));
}

TEST_F(ProtectedAreaExports, RangesAndAddressBits) {
  std::uint8_t out[32] = {};
  char text[32] = {};
  struct Case {
    const char* what;
    int rc;
    int expected;
  };
  // The calls run while this table is built, from top to bottom, so all are done before the
  // checks. The data ends at 28: 12 + 17, 27 + 2, 20 + 9 and 23 + 6 each come to 29 and are
  // refused. An address of -1 counts as 65535, and a length of 65540 counts as 4.
  const Case cases[] = {
      {"read past the data", NT_BReadEx(out, 12, 17, kFactory1, kFactory2, path()), -81},
      {"read before the data", NT_BReadEx(out, -1, 1, kFactory1, kFactory2, path()), -81},
      {"read of nothing", NT_BReadEx(out, 5, 0, kFactory1, kFactory2, path()), 0},
      {"write of nothing", NT_BWriteEx(out, 5, 0, kFactory1, kFactory2, path()), 0},
      {"write past the data", NT_BWriteEx(out, 27, 2, kFactory1, kFactory2, path()), -81},
      {"text past the data is -47", NT_ReadString(text, 20, 9, kFactory1, kFactory2, path()), -47},
      {"text before the data is -81", NT_ReadString(text, -1, 5, kFactory1, kFactory2, path()), -81},
      {"text write past the data", NT_WriteString("abcdef", 23, kFactory1, kFactory2, path()), -47},
      {"address counts by its low 16 bits", NT_BReadEx(out, 65536 + 65535, 1, kFactory1, kFactory2, path()), -81},
      {"length counts by its low 16 bits", NT_BReadEx(out, 0, 65536 + 4, kFactory1, kFactory2, path()), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rc, c.expected) << c.what;
  EXPECT_EQ(exchanges(), 1u);  // only the read of 4 bytes reached the key
}

TEST_F(ProtectedAreaExports, Texts) {
  EXPECT_EQ(NT_WriteString("hello", 3, kFactory1, kFactory2, path()), 5);
  char out[8];
  // The filler shows where the read stopped.
  std::memset(out, '#', sizeof out);
  // Addresses 2 to 8 hold a zero, the five letters and another zero. They fill out[0] to out[6],
  // and out[7] keeps its '#'.
  ASSERT_EQ(NT_ReadString(out, 2, 7, kFactory1, kFactory2, path()), 0);
  // Zero bytes stay and nothing is added after the last byte read.
  EXPECT_EQ(std::string(out, 8), std::string("\0hello\0#", 8));
}

TEST_F(ProtectedAreaExports, WhichPasswordAuthorisesWhat) {
  // Give the two passwords different values first.
  ASSERT_EQ(SetWritePassword(kFactory1, kFactory2, "aaaa1111", "bbbb2222", path()), 0);
  // The factory password still works here although the write password has just changed, because
  // the read password is changed under its own old value.
  ASSERT_EQ(SetReadPassword(kFactory1, kFactory2, "cccc3333", "dddd4444", path()), 0);
  // Taken before the table below runs, since its last call changes the write password again.
  const auto a = area();
  EXPECT_EQ(std::vector<int>(a.begin() + 28, a.begin() + 36),
            (std::vector<int>{0xAA, 0xAA, 0x11, 0x11, 0xBB, 0xBB, 0x22, 0x22}));
  EXPECT_EQ(std::vector<int>(a.begin() + 36, a.end()),
            (std::vector<int>{0xCC, 0xCC, 0x33, 0x33, 0xDD, 0xDD, 0x44, 0x44}));

  std::uint8_t byte = 0x5A, out = 0;
  struct Case {
    const char* what;
    int rc;
    int expected;
  };
  // The order counts: the first call stores the 0x5A that the later read gets back, and the last
  // one replaces the write password that earlier calls use. That last call also gives the old
  // password in capitals, which must match the same bytes.
  const Case cases[] = {
      {"write under the write password", NT_BWriteEx(&byte, 0, 1, "aaaa1111", "bbbb2222", path()), 0},
      {"write under the read password", NT_BWriteEx(&byte, 1, 1, "cccc3333", "dddd4444", path()), -32},
      {"write under the old password", NT_BWriteEx(&byte, 1, 1, kFactory1, kFactory2, path()), -32},
      {"read under the read password", NT_BReadEx(&out, 0, 1, "cccc3333", "dddd4444", path()), 0},
      {"read under the write password", NT_BReadEx(&out, 0, 1, "aaaa1111", "bbbb2222", path()), -32},
      {"read password changed under the write password",
       SetReadPassword("aaaa1111", "bbbb2222", "1", "2", path()), -32},
      {"write password changed under the read password",
       SetWritePassword("cccc3333", "dddd4444", "1", "2", path()), -32},
      {"write password changed under itself", SetWritePassword("AAAA1111", "BBBB2222", "1", "2", path()), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rc, c.expected) << c.what;
  EXPECT_EQ(out, 0x5A);
  // The new halves "1" and "2" are short texts. Each is taken as a number and fills its four bytes
  // from the right, so "1" is stored as 0, 0, 0, 1.
  const auto b = area();
  // Both refused writes were aimed at address 1, so a zero there shows that neither got through.
  EXPECT_EQ(b[1], 0);
  // A refused change leaves the password whole; the accepted one wrote both halves.
  EXPECT_EQ(std::vector<int>(b.begin() + 28, b.begin() + 36), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(std::vector<int>(b.begin() + 36, b.end()),
            (std::vector<int>{0xCC, 0xCC, 0x33, 0x33, 0xDD, 0xDD, 0x44, 0x44}));
}

TEST_F(ProtectedAreaExports, WrongOldPasswordMakesOneExchangeOnly) {
  // The first request already fails on the old password, and the new one is then not sent.
  EXPECT_EQ(SetReadPassword("0", "0", "1", "2", path()), -32);
  EXPECT_EQ(exchanges(), 1u);
}

TEST_F(ProtectedAreaExports, KeyWithoutTheAreaAnswersNeitherStatus) {
  // Added without a type, so it is a plain user key. Its codes, -83 for a read and -82 for a
  // write, differ from the -32 of a wrong password.
  const std::string user = keys_.add_user_key("plain", 8);
  std::uint8_t byte = 1, out = 2;
  EXPECT_EQ(NT_BReadEx(&out, 0, 1, kFactory1, kFactory2, user.c_str()), -83);
  EXPECT_EQ(NT_BWriteEx(&byte, 0, 1, kFactory1, kFactory2, user.c_str()), -82);
  EXPECT_EQ(out, 2);
}

// A missing buffer, text or password half is refused alike, and before a request is sent.
TEST_F(ProtectedAreaExports, MissingPointersAreRefused) {
  std::uint8_t out = 0;
  EXPECT_EQ(NT_BReadEx(nullptr, 0, 1, kFactory1, kFactory2, path()), -92);
  EXPECT_EQ(NT_BWriteEx(&out, 0, 1, nullptr, kFactory2, path()), -92);
  EXPECT_EQ(NT_ReadString(reinterpret_cast<char*>(&out), 0, 1, kFactory1, nullptr, path()), -92);
  EXPECT_EQ(NT_WriteString(nullptr, 0, kFactory1, kFactory2, path()), -92);
  EXPECT_EQ(SetReadPassword(kFactory1, kFactory2, nullptr, "1", path()), -92);
  EXPECT_EQ(SetWritePassword(nullptr, kFactory2, "1", "1", path()), -92);
  EXPECT_EQ(exchanges(), 0u);
}

}  // namespace
