// Deciphering, key files and text runs through NT_KEYDRV3: keys from hexadecimal texts or
// data-area slots, outputs created without clearing their attributes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "drv3_keys.h"
#include "keycore/hex_forms.h"
#include "keysim/des_block.h"
#include "nt_keydrv3/sim_device.h"
#include "qorv_ex3.h"
#include "testsupport/scratch_dir.h"

namespace qorv_ex3_test {
namespace {

namespace sim = nt_keydrv3::sim;
using Bytes = std::vector<std::uint8_t>;

// The cipher key of the texts "11223344", "55667788".
constexpr std::array<std::uint8_t, 8> kKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

Bytes deciphered(const std::array<std::uint8_t, 8>& key, const Bytes& in) {
  Bytes out;
  for (std::size_t at = 0; at + 8 <= in.size(); at += 8) {
    const auto piece = keysim::des_decrypt_block(key, std::span<const std::uint8_t, 8>(in.data() + at, 8));
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

Bytes counting(std::size_t n) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = std::uint8_t(3 * i + 1);
  return bytes;
}

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

class Ex3Decipher : public ::testing::Test {
 protected:
  void SetUp() override { path = keys.add("k"); }
  std::string file(const std::string& name) const { return files.file(name); }
  void make_read_only(const std::string& name) { ASSERT_EQ(::chmod(file(name).c_str(), 0444), 0); }

  Drv3Keys keys;
  std::string path;
  testsupport::ScratchDir files;
};

TEST_F(Ex3Decipher, BlocksAndBuffers) {
  const Bytes in = counting(24);
  Bytes out(24, 0xEE);
  ASSERT_EQ(E_Dec_6("11223344", "55667788", in.data(), out.data(), path.c_str()), 0);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), deciphered(kKey, Bytes(in.begin(), in.begin() + 16)));

  std::uint8_t key16[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 9, 9, 9, 9, 9, 9, 9, 9};
  Bytes same = in;
  ASSERT_EQ(E_Dec(key16, same.data(), same.data()), 0);
  EXPECT_EQ(Bytes(same.begin(), same.begin() + 16), deciphered(kKey, Bytes(in.begin(), in.begin() + 16)));

  Bytes buffer(20, 0xEE);
  keys.clear_log("k");
  ASSERT_EQ(E_Dec_7("11223344", "55667788", in.data(), 20, buffer.data(), path.c_str()), 0);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 16), deciphered(kKey, Bytes(in.begin(), in.begin() + 16)));
  EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()), Bytes(4, 0xEE));
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"NT_E_Dec", "NT_E_Dec"}));
  EXPECT_EQ(E_Dec_7("11223344", "55667788", nullptr, 7, nullptr, path.c_str()), 0);
}

TEST_F(Ex3Decipher, PiecesAreTriedThreeTimes) {
  const Bytes in = counting(16);
  Bytes out(16, 0);
  keys.set_faults("k", {.fail_next = 2});
  EXPECT_EQ(E_Dec_2("11223344", "55667788", in.data(), out.data()), 0);
  keys.set_faults("k", {.fail_next = 3});
  out.assign(16, 0xEE);
  EXPECT_EQ(E_Dec_2("11223344", "55667788", in.data(), out.data()), sim::kSendFailed);
  EXPECT_EQ(out, Bytes(16, 0xEE));
}

TEST_F(Ex3Decipher, FilesKeepTheirWholePieces) {
  files.write_file("in.bin", text_of(counting(20)));
  ASSERT_EQ(E_Ex_3("11223344", "55667788", file("in.bin").c_str(), file("out.bin").c_str(), path.c_str()), 0);
  EXPECT_EQ(bytes_of(files.read_file("out.bin")), deciphered(kKey, counting(16)));
  EXPECT_EQ(E_Ex_3("11223344", "55667788", file("none").c_str(), file("out2.bin").c_str(), path.c_str()), -201);
}

TEST_F(Ex3Decipher, ReadOnlyOutputsAreNotReplaced) {
  files.write_file("in.bin", text_of(counting(16)));
  files.write_file("out.bin", "old");
  make_read_only("out.bin");
  EXPECT_EQ(E_Ex_3("11223344", "55667788", file("in.bin").c_str(), file("out.bin").c_str(), path.c_str()), -206);
  EXPECT_EQ(files.read_file("out.bin"), "old");

  files.write_file("a.9q", text_of(counting(16)));
  files.write_file("a.qqq", "old");
  make_read_only("a.qqq");
  EXPECT_EQ(E_Dec_3("11223344", "55667788", file("a.9q").c_str()), -201);
  EXPECT_EQ(files.read_file("a.qqq"), "old");
}

TEST_F(Ex3Decipher, SlotKeysComeFromTheDataArea) {
  const Bytes slot_bytes = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};  // gives kKey
  keys.put_data("k", 16, slot_bytes);
  files.write_file("in.bin", text_of(counting(16)));
  keys.clear_log("k");
  ASSERT_EQ(E_Ex_4(2, file("in.bin").c_str(), file("out.bin").c_str(), kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(keys.log("k"), (std::vector<std::string>{"Read 41 8", "NT_E_Dec", "NT_E_Dec"}));
  EXPECT_EQ(bytes_of(files.read_file("out.bin")), deciphered(kKey, counting(16)));

  EXPECT_EQ(E_Ex_4(2, file("in.bin").c_str(), file("out2.bin").c_str(), "1", "2", path.c_str()),
            sim::kWrongPassword);
  keys.clear_log("k");
  for (int slot : {-1, 60, 63, 64}) {
    EXPECT_EQ(E_Ex_4(slot, file("in.bin").c_str(), file("out3.bin").c_str(), kFactory1, kFactory2, path.c_str()),
              -77)
        << slot;
    EXPECT_EQ(E_Ex_2(slot, files.path().c_str(), kFactory1, kFactory2, path.c_str()), -77) << slot;
  }
  EXPECT_TRUE(keys.log("k").empty());
  struct stat info {};
  EXPECT_NE(::stat(file("out3.bin").c_str(), &info), 0);
  // Slot 59 is the last whose key lies in the data area.
  keys.clear_log("k");
  EXPECT_EQ(E_Ex_4(59, file("in.bin").c_str(), file("out4.bin").c_str(), kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(keys.log("k").front(), "Read 497 8");
}

TEST_F(Ex3Decipher, KeyFilesAndFolders) {
  const Bytes head = counting(16);
  files.write_file("x.9t", text_of(head) + "tail");
  ASSERT_EQ(::mkdir(file("sub").c_str(), 0700), 0);
  files.write_file("sub/y.9q", text_of(head));
  keys.clear_log("k");
  ASSERT_EQ(E_Ex_1("11223344", "55667788", files.path().c_str(), path.c_str()), 0);
  EXPECT_EQ(keys.log("k").front(), "NT_GetIDVersion");
  EXPECT_EQ(files.read_file("x.ttt"), text_of(deciphered(kKey, head)) + "tail");
  EXPECT_EQ(bytes_of(files.read_file("sub/y.qqq")), deciphered(kKey, head));

  keys.put_data("k", 0, {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55});
  std::remove(file("x.ttt").c_str());
  ASSERT_EQ(E_Ex_2(0, files.path().c_str(), kFactory1, kFactory2, path.c_str()), 0);
  EXPECT_EQ(files.read_file("x.ttt"), text_of(deciphered(kKey, head)) + "tail");
  EXPECT_EQ(E_Ex_2(0, file("none").c_str(), kFactory1, kFactory2, path.c_str()), -557);
}

TEST_F(Ex3Decipher, FolderDecodingNeedsVersion16) {
  keys.add("v17", 3, 17);
  files.write_file("x.9t", text_of(counting(16)));
  EXPECT_EQ(E_Ex_1("11223344", "55667788", files.path().c_str(), "drv3:v17"), -555);
  EXPECT_EQ(E_Ex_1("11223344", "55667788", file("none").c_str(), "drv3:v17"), -557);
  EXPECT_EQ(E_Ex_1("11223344", "55667788", files.path().c_str(), "drv3:none"), sim::kNoKey);
  struct stat info {};
  EXPECT_NE(::stat(file("x.ttt").c_str(), &info), 0);
}

TEST_F(Ex3Decipher, TextRunsStartBCDAtZero) {
  // A = A + B; B = B + 1: each character grows by the number of characters before it.
  const Bytes head = {0x01, 0x01, 0x50, 0x01, 0x0B, 0x00, 0x0C, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0, 0x0C, 0};
  files.write_file("text.ttt", text_of(head) + "aaa");
  char out[260];
  for (int call = 0; call < 2; ++call) {
    ASSERT_EQ(CalText(file("text.ttt").c_str(), out), 0);
    EXPECT_STREQ(out, "abc");
  }
  ASSERT_EQ(CalText_2("xxx", file("text.ttt").c_str(), out), 0);
  EXPECT_STREQ(out, "xyz");
  EXPECT_EQ(CalText_2(std::string(257, 'a').c_str(), file("text.ttt").c_str(), out), -213);
  EXPECT_EQ(CalText(file("none").c_str(), out), -201);
}

}  // namespace
}  // namespace qorv_ex3_test
