// The user-key memory exports on a simulated key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qorv_ex.h"
#include "testsupport/sim_keys.h"

namespace {

// Reads and writes the simulated key's 512 bytes of memory through the exports, as single bytes
// and as texts, and checks the results against the key's own state. memory() and set_memory() go
// straight to that state, so a fault in an export cannot hide behind another export. The log is
// off unless a test turns it on.
class MemoryExports : public ::testing::Test {
 protected:
  void SetUp() override { path_ = keys_.add_user_key("k", 0x1234); }
  std::uint8_t memory(std::size_t address) { return keys_.state("k").memory[address]; }
  // Copies by length without a terminator, so zero bytes can be stored. The range must lie within
  // the memory, as nothing here checks it.
  void set_memory(std::size_t address, const std::string& bytes) {
    keys_.update("k", [&](keysim::KeyState& key) {
      std::memcpy(key.memory.data() + address, bytes.data(), bytes.size());
    });
  }

  testsupport::SimKeys keys_;
  std::string path_;
};

TEST_F(MemoryExports, ByteAddressesCountByTheirLow16Bits) {
  set_memory(5, "\x05");
  set_memory(511, "\x77");
  struct Case {
    int address;
    int expected;
    int value;  // -1: out untouched
  };
  // 65541 has the low 16 bits 5 and is accepted, while -1 becomes 65535, far past the last address
  // 511.
  const Case cases[] = {
      {5, 0, 0x05},       {511, 0, 0x77},  {65536 + 5, 0, 0x05},
      {512, -81, -1},     {-1, -81, -1},   {65535, -81, -1},
  };
  for (const Case& c : cases) {
    unsigned char out = 0xEE;
    EXPECT_EQ(BReadEx(c.address, &out, path_.c_str()), c.expected) << c.address;
    EXPECT_EQ(out, c.value < 0 ? 0xEE : c.value) << c.address;
  }
  // Both arguments are cut: 0x1FF is stored as 0xFF, and 65836 becomes address 300.
  EXPECT_EQ(BWriteEx(0x1FF, 65536 + 300, path_.c_str()), 0);
  EXPECT_EQ(memory(300), 0xFF);
  EXPECT_EQ(BWriteEx(1, 512, path_.c_str()), -81);
}

TEST_F(MemoryExports, ShortFormsUseTheFirstKeyAndTheirOwnArgumentOrder) {
  set_memory(5, "\x42");
  unsigned char out = 0;
  // The read takes the buffer first and the address second; the write below takes the value first,
  // then the address.
  ASSERT_EQ(BRead(&out, 5), 0);
  EXPECT_EQ(out, 0x42);
  ASSERT_EQ(BWrite(0x99, 6), 0);
  EXPECT_EQ(memory(6), 0x99);
}

TEST_F(MemoryExports, Strings) {
  // The length is given because the text holds a zero byte. ReadString leaves that byte out and
  // ends the text itself, so three bytes read give "AB".
  set_memory(20, std::string("A\0B", 3));
  char out[16];
  ASSERT_EQ(ReadString(out, 20, 3, path_.c_str()), 0);
  EXPECT_STREQ(out, "AB");
  std::strcpy(out, "kept");
  // Address plus length must stay below 512 for texts: 500 + 12 is refused, although the last byte
  // would be 511. Likewise 509 + 2 passes below and 509 + 3 does not.
  EXPECT_EQ(ReadString(out, 500, 12, path_.c_str()), -47);
  EXPECT_STREQ(out, "kept");

  // Success gives the number of bytes written, not 0.
  EXPECT_EQ(WriteString("abc", 0, path_.c_str()), 3);
  EXPECT_EQ(memory(0), 0x61);
  EXPECT_EQ(memory(2), 0x63);
  EXPECT_EQ(WriteString("xy", 509, path_.c_str()), 2);
  EXPECT_EQ(WriteString("abc", 509, path_.c_str()), -47);
  EXPECT_EQ(memory(511), 0);
}

TEST_F(MemoryExports, IsShareReadsTheKeysLastAnswer) {
  // A byte read answers 0x55 and the value; the rest of the answer reads as 0.
  set_memory(9, "\x3C");
  unsigned char value = 0;
  ASSERT_EQ(BReadEx(9, &value, path_.c_str()), 0);
  unsigned char a = 1, b = 1, c = 1, d = 1;
  // Must directly follow the read, since another exchange would replace the answer it looks at.
  ASSERT_EQ(IsShare(&a, &b, &c, &d, path_.c_str()), 0);
  EXPECT_EQ(a, 0x3C);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(d, 0);
}

TEST_F(MemoryExports, NoKeyLeavesOutputsAlone) {
  keys_.remove("k");
  unsigned char a = 1, b = 2, c = 3, d = 4, out = 5;
  EXPECT_EQ(IsShare(&a, &b, &c, &d, ""), -92);
  EXPECT_EQ(BReadEx(0, &out, ""), -92);
  // The sum of the starting values, 1 to 5.
  EXPECT_EQ(a + b + c + d + out, 15);
}

TEST_F(MemoryExports, MissingPointersAreRefused) {
  keys_.set_logging("k", true);
  unsigned char a = 0;
  EXPECT_EQ(BReadEx(0, nullptr, path_.c_str()), -92);
  EXPECT_EQ(BRead(nullptr, 0), -92);
  EXPECT_EQ(ReadString(nullptr, 0, 4, path_.c_str()), -92);
  EXPECT_EQ(WriteString(nullptr, 0, path_.c_str()), -92);
  EXPECT_EQ(IsShare(&a, &a, nullptr, &a, path_.c_str()), -92);
  EXPECT_TRUE(keys_.sent_requests("k").empty());
}

}  // namespace
