/*
 * Fixes the rules for reading hexadecimal text, ordering bytes and resolving file names by worked
 * examples.
 */
#include "keycore/hex_forms.h"

#include <gtest/gtest.h>

#include <array>

#include "keycore/module_path.h"
#include "platform/paths.h"

namespace keyaccess {
namespace {

TEST(HexForms, HexToLong) {
  struct Case {
    const char* text;
    std::uint32_t value;
  };
  // The literal "\xb0\xa1" stands apart from "1" because the escape would otherwise take in that
  // digit. "123456789" loses its first digit to the 32-bit wrap, and the x of "0x10" counts as 0.
  const Case cases[] = {
      {"1a", 26}, {"1A", 26}, {"1G", 16}, {"", 0}, {"123456789", 0x23456789},
      {"FFFFFFFF", 0xFFFFFFFF}, {"ffffffff", 0xFFFFFFFF}, {"0x10", 0x10}, {"\xb0\xa1" "1", 1},
      {"-1", 1}, {"\xc1\xc2", 0}, {"`", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(hex_to_long(c.text), c.value) << c.text;
}

TEST(HexForms, KeyPasswordAndItsReverse) {
  std::array<std::uint8_t, 8> lower{}, upper{};
  hex_pair_to_bytes("a1b2c3d4", "e5f60718", lower.data());
  hex_pair_to_bytes("A1B2C3D4", "E5F60718", upper.data());
  EXPECT_EQ(lower, upper);
  EXPECT_EQ(lower, (std::array<std::uint8_t, 8>{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18}));

  // Memory bytes to texts and back give the bytes in the decode-key order 3,2,1,0,7,6,5,4.
  const std::uint8_t memory[8] = {0x00, 0x11, 0x22, 0x03, 0x44, 0x55, 0x66, 0x00};
  char t1[9], t2[9];
  // The bytes read least significant first as 0x03221100, printed without its leading zero.
  long_pair_to_hex(memory, t1, t2);
  EXPECT_STREQ(t1, "3221100");
  EXPECT_STREQ(t2, "665544");
  std::array<std::uint8_t, 8> key{};
  // The dropped zeros return here, since each text is read as a whole number and always fills four
  // bytes.
  hex_pair_to_bytes(t1, t2, key.data());
  EXPECT_EQ(key, (std::array<std::uint8_t, 8>{0x03, 0x22, 0x11, 0x00, 0x00, 0x66, 0x55, 0x44}));
  const std::uint8_t zero[8] = {};
  long_pair_to_hex(zero, t1, t2);
  EXPECT_STREQ(t1, "0");
}

TEST(ModulePath, RelativeNamesLieInTheProgramFolder) {
  EXPECT_EQ(resolve_module_path("C:\\data\\set.Exp"), "C:/data/set.Exp");
  EXPECT_EQ(resolve_module_path("/data/set.Exp"), "/data/set.Exp");
  // The name is appended directly, so program_folder() ends with a separator.
  EXPECT_EQ(resolve_module_path("set.Exp"), platform::program_folder() + "set.Exp");
  EXPECT_EQ(resolve_module_path("sub\\set.Exp"), platform::program_folder() + "sub/set.Exp");
}

}  // namespace
}  // namespace keyaccess
