// The data-area exports: range rule, pieces of 19 and 6 bytes, texts.
#include <gtest/gtest.h>

#include <numeric>

#include "drv3_keys.h"
#include "nt_keydrv3/sim_device.h"
#include "qorv_ex3.h"

namespace qorv_ex3_test {
namespace {

class DataArea : public ::testing::Test {
 protected:
  void SetUp() override {
    path = keys.add("k");
    keys.clear_log("k");
  }
  Drv3Keys keys;
  std::string path;
};

std::vector<std::uint8_t> counting(std::size_t n, std::uint8_t first = 1) {
  std::vector<std::uint8_t> bytes(n);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

TEST_F(DataArea, ReadsInPiecesOf19) {
  keys.put_data("k", 10, counting(40));
  std::vector<std::uint8_t> buffer(40);
  ASSERT_EQ(BReadEx(10, 40, buffer.data(), kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(buffer, counting(40));
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Read 35 19", "Read 54 19", "Read 73 2"}));
}

TEST_F(DataArea, WritesInPiecesOf6) {
  const std::vector<std::uint8_t> bytes = counting(13, 0x40);
  ASSERT_EQ(BWrite(bytes.data(), 0, 13, kFactory1, kFactory2), 0);
  EXPECT_EQ(keys.data("k", 0, 13), bytes);
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Write 25 6", "Write 31 6", "Write 37 1"}));
}

TEST_F(DataArea, RangeRule) {
  struct Case {
    const char* what;
    int offset, length, rc;
  } cases[] = {
      {"last six bytes", 480, 6, 0},
      {"one byte past the end", 480, 7, -47},
      {"whole area", 0, 486, 0},
      {"nothing", 0, 0, 0},
      {"nothing at the end", 486, 0, 0},
      {"negative offset", -10, 20, -47},
      {"negative length", 5, -1, -47},
      {"low 16 bits count", 0x10000 + 480, 0x20000 + 6, 0},
      {"offset negative in 16 bits", 0xFFFF, 2, -47},
  };
  std::vector<std::uint8_t> buffer(486);
  for (const Case& c : cases) {
    EXPECT_EQ(BReadEx(c.offset, c.length, buffer.data(), kFactory1, kFactory2, path.c_str()), c.rc) << c.what;
    EXPECT_EQ(BWriteEx(buffer.data(), c.offset, c.length, kFactory1, kFactory2, path.c_str()), c.rc) << c.what;
  }
  EXPECT_EQ(BRead(nullptr, 0, 1, kFactory1, kFactory2), -47);
}

TEST_F(DataArea, RefusedRangesAndEmptyTransfersMakeNoEntryCall) {
  std::uint8_t buffer[8] = {};
  EXPECT_EQ(BReadEx(0, 0, buffer, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(BReadEx(-5, 3, buffer, kFactory1, kFactory2, path.c_str()), -47);
  EXPECT_EQ(BWriteEx(buffer, 3, -3, kFactory1, kFactory2, path.c_str()), -47);
  EXPECT_TRUE(keys.log("k").empty());
}

TEST_F(DataArea, FirstFailingPieceEndsTheTransfer) {
  std::vector<std::uint8_t> buffer(40, 0xEE);
  EXPECT_EQ(BReadEx(0, 40, buffer.data(), "1", "2", path.c_str()), nt_keydrv3::sim::kWrongPassword);
  EXPECT_EQ(keys.log("k").size(), 1u);
  keys.clear_log("k");
  keys.set_faults("k", {.fail_next = 2});
  EXPECT_EQ(BWriteEx(buffer.data(), 0, 13, kFactory1, kFactory2, path.c_str()), -2);
  EXPECT_TRUE(keys.log("k").empty());
}

TEST_F(DataArea, WriteStringWritesTheCharactersWithoutTheirEnd) {
  keys.put_data("k", 7, {0x99});
  EXPECT_EQ(WriteString("ABCDEFG", 0, kFactory1, kFactory2, path.c_str()), 7);
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Write 25 6", "Write 31 1"}));
  EXPECT_EQ(keys.data("k", 0, 8), (std::vector<std::uint8_t>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 0x99}));
  EXPECT_EQ(WriteString("", 486, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(WriteString("AB", 485, kFactory1, kFactory2, path.c_str()), -47);
  EXPECT_EQ(WriteString("AB", 0, "1", "2", path.c_str()), nt_keydrv3::sim::kWrongPassword);
}

TEST_F(DataArea, ReadStringStopsAtTheFirstZero) {
  keys.put_data("k", 100, {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g'});
  char text[8];
  std::fill(std::begin(text), std::end(text), 'x');
  ASSERT_EQ(ReadString(text, 100, 5, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_STREQ(text, "ab");
  ASSERT_EQ(ReadString(text, 103, 5, kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_STREQ(text, "cdefg");
  EXPECT_EQ(text[6], 'x');
}

TEST_F(DataArea, FailedReadStringLeavesTheTextAlone) {
  char text[8] = "keep";
  EXPECT_EQ(ReadString(text, 0, 5, "1", "2", path.c_str()), nt_keydrv3::sim::kWrongPassword);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(ReadString(text, -1, 5, kFactory1, kFactory2, path.c_str()), -47);
  EXPECT_EQ(ReadString(text, 0, -1, kFactory1, kFactory2, path.c_str()), -47);
  EXPECT_STREQ(text, "keep");
}

}  // namespace
}  // namespace qorv_ex3_test
