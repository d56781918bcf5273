// Strings and slot keys over a byte-level memory that can be made to fail at one address.
#include "keycore/memory_strings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace keyaccess {
namespace {

// A 512-byte memory that logs its accesses. The functions from reader() and writer() hold a
// pointer to this object, so it must outlive them and stay in place.
struct FakeMemory {
  std::array<std::uint8_t, 512> bytes{};
  // The default is an address no test uses, so nothing fails until a test sets it.
  int fail_at = -1000;  // this address fails with kFailure
  // The addresses asked for, in order, including those that fail. An empty list shows that a call
  // was refused before any exchange.
  std::vector<int> touched;
  static constexpr int kFailure = -83;

  ReadKeyByte reader() {
    return [this](std::int16_t address, std::uint8_t& value) {
      touched.push_back(address);
      if (address == fail_at) return kFailure;
      // A code other than kFailure, so a test can tell a bad address from the planned failure.
      if (address < 0 || address > 511) return -81;
      value = bytes[std::size_t(address)];
      return 0;
    };
  }
  WriteKeyByte writer() {
    return [this](std::int16_t address, std::uint8_t value) {
      touched.push_back(address);
      if (address == fail_at) return kFailure;
      if (address < 0 || address > 511) return -81;
      bytes[std::size_t(address)] = value;
      return 0;
    };
  }
};

TEST(MemoryStrings, ReadRangeAndZeroBytes) {
  struct Case {
    const char* what;
    std::int16_t address;
    int length;
    int expected;
    const char* text;  // nullptr: out untouched
  };
  // The first two rows sit on either side of the limit: 500 + 11 = 511 is allowed, 500 + 12 is
  // not. The length 65546 would be 10 if cut to 16 bits and would then fit, so that row fails if
  // the sum is ever narrowed.
  const Case cases[] = {
      {"last string byte is 510", 500, 11, 0, "XYZ"},
      {"511 is out of reach", 500, 12, kStringOutOfRange, nullptr},
      {"a full length never wraps into range", 0, 65536 + 10, kStringOutOfRange, nullptr},
      {"zero bytes leave no trace", 0, 3, 0, "AB"},
      {"zeros only", 100, 5, 0, ""},
      {"length zero", 7, 0, 0, ""},
      {"negative length", 7, -4, 0, ""},
      {"negative start fails at its first byte", -1, 3, -81, ""},
  };
  for (const Case& c : cases) {
    FakeMemory memory;
    // A zero lies between 'A' and 'B', so "AB" shows that it is skipped and does not end the text.
    // 'X', 'Y' and 'Z' stand at 500, 505 and 510, and the '!' at 511 would show up if a read went
    // one byte too far.
    memory.bytes[0] = 0x41;
    memory.bytes[2] = 0x42;
    memory.bytes[500] = 'X';
    memory.bytes[505] = 'Y';
    memory.bytes[510] = 'Z';
    memory.bytes[511] = '!';
    char out[32];
    // The filler tells an untouched buffer from an emptied one, and the zero at the end keeps a
    // string comparison inside the array.
    std::memset(out, '#', sizeof out);
    out[31] = '\0';
    EXPECT_EQ(read_memory_string(memory.reader(), out, c.address, c.length), c.expected) << c.what;
    if (c.text) EXPECT_STREQ(out, c.text) << c.what;
    else EXPECT_EQ(out[0], '#') << c.what;
  }
}

TEST(MemoryStrings, FailedReadKeepsTheTextSoFar) {
  FakeMemory memory;
  std::memcpy(memory.bytes.data() + 10, "hello", 5);
  // The fourth of the five bytes fails: three letters are already stored, and address 14 must not
  // be asked for.
  memory.fail_at = 13;
  char out[16];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(read_memory_string(memory.reader(), out, 10, 5), FakeMemory::kFailure);
  EXPECT_STREQ(out, "hel");
  EXPECT_EQ(memory.touched, (std::vector<int>{10, 11, 12, 13}));
}

TEST(MemoryStrings, WriteReturnsLengthAndKeepsEarlierBytesOnFailure) {
  FakeMemory memory;
  EXPECT_EQ(write_memory_string(memory.writer(), "abc", 0), 3);
  EXPECT_EQ(memory.bytes[0], 0x61);
  EXPECT_EQ(memory.bytes[2], 0x63);
  EXPECT_EQ(memory.bytes[3], 0);

  EXPECT_EQ(write_memory_string(memory.writer(), "", 40), 0);
  // 509 + 2 = 511 just fits, while three characters from the same address reach 512. The log is
  // cleared in between, so that it shows the refused call alone.
  EXPECT_EQ(write_memory_string(memory.writer(), "xy", 509), 2);
  memory.touched.clear();
  EXPECT_EQ(write_memory_string(memory.writer(), "abc", 509), kStringOutOfRange);
  EXPECT_TRUE(memory.touched.empty());

  memory.fail_at = 102;
  EXPECT_EQ(write_memory_string(memory.writer(), "12345", 100), FakeMemory::kFailure);
  EXPECT_EQ(memory.bytes[100], '1');
  EXPECT_EQ(memory.bytes[101], '2');
  // Address 103 comes after the failing one, so its zero shows that the write did not go on.
  EXPECT_EQ(memory.bytes[103], 0);
}

TEST(SlotKeys, ByteOrderAndRange) {
  FakeMemory memory;
  // Slot 63 starts at 8 * 63 = 504 and ends at 511, a byte the string functions cannot reach. The
  // eight different values make any wrong position visible.
  for (int i = 0; i < 8; ++i) memory.bytes[504 + std::size_t(i)] = std::uint8_t(0x10 + i);
  SlotKey key{};
  ASSERT_EQ(read_slot_key(memory.reader(), 63, key), 0);
  // Each group of four is reversed on its own; the groups keep their order.
  EXPECT_EQ(key, (SlotKey{0x13, 0x12, 0x11, 0x10, 0x17, 0x16, 0x15, 0x14}));
  EXPECT_EQ(memory.touched, (std::vector<int>{504, 505, 506, 507, 508, 509, 510, 511}));

  memory.touched.clear();
  EXPECT_EQ(read_slot_key(memory.reader(), 64, key), kSlotOutOfRange);
  EXPECT_EQ(read_slot_key(memory.reader(), -1, key), kSlotOutOfRange);
  EXPECT_TRUE(memory.touched.empty());

  // Slot 1 covers addresses 8 to 15, so five bytes arrive before the failure, and none of them may
  // show in key.
  memory.fail_at = 13;
  const SlotKey before = key;
  EXPECT_EQ(read_slot_key(memory.reader(), 1, key), FakeMemory::kFailure);
  EXPECT_EQ(key, before);
}

}  // namespace
}  // namespace keyaccess
