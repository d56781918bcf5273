// Every request code end to end for memory, the protected area, deciphering, key files and
// text runs: each call gives what it should, both when made locally on the served key
// (with full names) and when made through the server (with names in its folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lan_client_fixture.h"

namespace {

using lantest::Case;
using lantest::deciphered;
using lantest::hex;
using lantest::key_password;
using lantest::kFactory1;
using lantest::kFactory2;
using lantest::Output;
using lantest::SameAsLocal;
using lantest::SameAsLocalOnAClockKey;

// Drives the client library's calls from tables of cases: a name, the expected text, and a lambda
// that makes one call and turns its return code and output into that text. The lambda's argument
// goes in front of file names, so one table serves a local and a served run alike. The cases of a
// table work on the same key and folder, so their order matters: writes come before the reads that
// expect their data. After the table, some tests look at the key's state or the files directly.
constexpr const char* kH1 = "a1b2c3d4";
constexpr const char* kH2 = "e5f60718";
const auto kKey = key_password(kH1, kH2);

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The key of a memory slot: bytes 8i+3 .. 8i, then 8i+7 .. 8i+4.
std::array<std::uint8_t, 8> slot_key(const std::array<std::uint8_t, 512>& memory, int slot) {
  // The slot must be 0 to 63, which nothing here checks: 8 * 63 + 7 = 511 is the last byte of the
  // memory.
  std::array<std::uint8_t, 8> key{};
  for (int i = 0; i < 4; ++i) {
    // Slot 2 starts at byte 16 and gives the bytes 19, 18, 17, 16, 23, 22, 21, 20.
    key[i] = memory[8 * slot + 3 - i];
    key[4 + i] = memory[8 * slot + 7 - i];
  }
  return key;
}

TEST_F(SameAsLocal, Memory) {
  // BRead expects what BWrite left, ReadString what WriteString left, and IsShare the last byte of
  // the shorter ReadString, so a case moved or put in between can change the results of those
  // after it.
  expect_both_ways({
      {"BWrite", "0", [](const std::string&) { return std::to_string(BWrite(0x1A5, 300)); }},
      {"BWriteEx", "0", [](const std::string&) { return std::to_string(BWriteEx(0x42, 65536 + 301, "")); }},
      {"BRead", "0 165", [](const std::string&) {
         std::uint8_t v = 0;
         const int rc = BRead(&v, 300);
         return std::to_string(rc) + " " + std::to_string(v);
       }},
      {"BReadEx out of range", "-81", [](const std::string&) {
         // 512 is the first address past the memory's 512 bytes.
         std::uint8_t v = 7;
         return std::to_string(BReadEx(512, &v, ""));
       }},
      {"WriteString", "11", [](const std::string&) { return std::to_string(WriteString("served text", 400, "")); }},
      {"ReadString", "0 served text", [](const std::string&) {
         char text[32];
         // The x's show whether ReadString ends the text itself: without a zero at text[11] they
         // would follow "served text". The zero in the last place keeps the text bounded even
         // then.
         std::memset(text, 'x', sizeof text - 1);
         text[sizeof text - 1] = 0;
         const int rc = ReadString(text, 400, 11, "");
         return std::to_string(rc) + " " + text;
       }},
      {"ReadString shorter", "0 served", [](const std::string&) {
         char text[8];
         std::memset(text, 'x', sizeof text - 1);
         text[sizeof text - 1] = 0;
         const int rc = ReadString(text, 400, 6, "");
         return std::to_string(rc) + " " + text;
       }},
      // The key's last answer, that of the byte read last ("d"): its status 0x55, the byte.
      {"IsShare", "0 64000000", [](const std::string&) {
         // Starts with non-zero values, so the three zeros expected in the result can only come
         // from the call.
         std::uint8_t r[4] = {1, 2, 3, 4};
         const int rc = IsShare(&r[0], &r[1], &r[2], &r[3], "");
         return std::to_string(rc) + " " + hex(r, 4);
       }},
  });
  // Only the low byte of the value 0x1A5 (165 in BRead's answer) and the low 16 bits of the
  // address 65536 + 301 count.
  EXPECT_EQ(keys_.state("served").memory[300], 0xA5);
  EXPECT_EQ(keys_.state("served").memory[301], 0x42);
}

TEST_F(SameAsLocalOnAClockKey, ProtectedArea) {
  const std::uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  // The password changes stand last because the cases before them use the factory passwords.
  // SetWritePassword is still expected to succeed with the factory pair after SetReadPassword, so
  // a new read password must leave the one that permits these changes in force.
  expect_both_ways({
      {"NT_BWriteEx", "0", [&](const std::string&) {
         return std::to_string(NT_BWriteEx(data, 2, 6, kFactory1, kFactory2, ""));
       }},
      {"NT_BWriteEx wrong password", "-32", [&](const std::string&) {
         return std::to_string(NT_BWriteEx(data, 2, 6, "1", "2", ""));
       }},
      {"NT_BWriteEx of nothing", "0", [&](const std::string&) {
         return std::to_string(NT_BWriteEx(data, 2, 0, kFactory1, kFactory2, ""));
       }},
      {"NT_BReadEx", "0 00000102030405060000", [](const std::string&) {
         std::uint8_t out[10] = {};
         const int rc = NT_BReadEx(out, 0, 10, kFactory1, kFactory2, "");
         return std::to_string(rc) + " " + hex(out, 10);
       }},
      {"NT_BReadEx of nothing", "0 ee", [](const std::string&) {
         // Address 4 holds 3 by now, so the 0xEE left in place shows that a length of 0 writes
         // nothing to the buffer.
         std::uint8_t out[1] = {0xEE};
         const int rc = NT_BReadEx(out, 4, 0, kFactory1, kFactory2, "");
         return std::to_string(rc) + " " + hex(out, 1);
       }},
      {"NT_WriteString", "5", [](const std::string&) {
         return std::to_string(NT_WriteString("clock", 12, kFactory1, kFactory2, ""));
       }},
      {"NT_ReadString", "0 636c6f636b00000078", [](const std::string&) {
         char out[9];
         // Unlike ReadString, this call adds no end to the text: it fills exactly 8 bytes, "clock"
         // and three zeros, and the ninth stays 'x' (78).
         std::memset(out, 'x', sizeof out);
         const int rc = NT_ReadString(out, 12, 8, kFactory1, kFactory2, "");
         return std::to_string(rc) + " " + hex(out, 9);
       }},
      {"NT_ReadString beyond the data", "-47", [](const std::string&) {
         // 24 + 8 = 32 would run into the passwords, which start at byte 28.
         char out[9] = {};
         return std::to_string(NT_ReadString(out, 24, 8, kFactory1, kFactory2, ""));
       }},
      {"SetReadPassword", "0", [](const std::string&) {
         return std::to_string(SetReadPassword(kFactory1, kFactory2, "11111111", "22222222", ""));
       }},
      {"SetWritePassword", "0", [](const std::string&) {
         return std::to_string(SetWritePassword(kFactory1, kFactory2, "33333333", "44444444", ""));
       }},
  }, {}, true);
  // Both changes went to the served key once more; its area now has the new passwords.
  const auto area = keys_.state("served").protected_area;
  // The write password lies at 28 and the read password at 36, each with its first half first and
  // 4 bytes for every half of 8 hexadecimal digits. The repeated digits leave the byte order
  // within a half unchecked.
  EXPECT_EQ(hex(area.data() + 28, 8), "3333333344444444");
  EXPECT_EQ(hex(area.data() + 36, 8), "1111111122222222");
}

TEST_F(SameAsLocal, DecipheringData) {
  std::uint8_t block[16], key[16], big[40];
  for (int i = 0; i < 16; ++i) block[i] = std::uint8_t(i * 17), key[i] = std::uint8_t(200 - i);
  for (int i = 0; i < 40; ++i) big[i] = std::uint8_t(i * 3);
  std::array<std::uint8_t, 8> first_half;
  // E_Dec is handed 16 key bytes, but its expected result depends on the first 8 alone.
  std::copy_n(key, 8, first_half.begin());
  // Both arrays begin with a zero byte, so the texts need the end pointer; built from the start
  // alone they would be empty.
  const std::string block_text(block, block + 16), big_text(big, big + 40);
  const std::string by_password = hex(deciphered(kKey, block_text).data(), 16);
  expect_both_ways({
      {"E_Dec", "0 " + hex(deciphered(first_half, block_text).data(), 16), [&](const std::string&) {
         std::uint8_t out[16] = {};
         const int rc = E_Dec(key, block, out);
         return std::to_string(rc) + " " + hex(out, 16);
       }},
      {"E_Dec_2", "0 " + by_password, [&](const std::string&) {
         std::uint8_t out[16] = {};
         const int rc = E_Dec_2(kH1, kH2, block, out);
         return std::to_string(rc) + " " + hex(out, 16);
       }},
      {"E_Dec_6", "0 " + by_password, [&](const std::string&) {
         std::uint8_t out[16] = {};
         const int rc = E_Dec_6(kH1, kH2, block, out, "sim:served");
         return std::to_string(rc) + " " + hex(out, 16);
       }},
      {"E_Dec_7", "0 " + hex(deciphered(kKey, big_text).data(), 40), [&](const std::string&) {
         std::uint8_t out[40] = {};
         const int rc = E_Dec_7(kH1, kH2, big, 40, out, "");
         return std::to_string(rc) + " " + hex(out, 40);
       }},
      // The bytes after the last whole piece are neither read nor written.
      {"E_Dec_7 with a rest", "0 " + hex(deciphered(kKey, big_text.substr(0, 16)).data(), 16) + "eeeeeeeeeeeeeeee",
       [&](const std::string&) {
         std::uint8_t out[24];
         // Of the 20 bytes given, 16 are deciphered. The eight 0xEE that remain are the 4 of the
         // rest and the 4 beyond the given length.
         std::memset(out, 0xEE, sizeof out);
         const int rc = E_Dec_7(kH1, kH2, big, 20, out, "");
         return std::to_string(rc) + " " + hex(out, 24);
       }},
      {"E_Dec_7 without pieces", "0", [&](const std::string&) {
         // 5 bytes make no whole piece, so the call has to succeed without touching the null
         // buffers.
         return std::to_string(E_Dec_7("1", "2", nullptr, 5, nullptr, ""));
       }},
  });
}

TEST_F(SameAsLocal, DecipheringFiles) {
  // 37 is prime, so the file cannot be cut into equal pieces of several bytes and its end covers
  // the handling of a rest.
  std::vector<std::uint8_t> content(37);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = std::uint8_t(i * 7 + 1);
  write_server_file("in.bin", content);
  const auto slot2 = slot_key(keys_.state("served").memory, 2);
  expect_both_ways(
      {
          {"E_Ex_3", "0", [](const std::string& f) {
             return std::to_string(E_Ex_3(kH1, kH2, (f + "in.bin").c_str(), (f + "out3.bin").c_str(), ""));
           }},
          {"E_Ex_4", "0", [](const std::string& f) {
             return std::to_string(E_Ex_4(2, (f + "in.bin").c_str(), (f + "out4.bin").c_str(), ""));
           }},
          {"E_Ex_3 onto its input", "-206", [](const std::string& f) {
             // The passwords are not the ones used elsewhere in the test; the call must be refused
             // because both names are the same file.
             return std::to_string(E_Ex_3("1", "2", (f + "in.bin").c_str(), (f + "in.bin").c_str(), ""));
           }},
          {"E_Ex_4 bad slot", "-77", [](const std::string& f) {
             // Slot 64 would start at byte 512, past the end of the memory.
             return std::to_string(E_Ex_4(64, (f + "in.bin").c_str(), (f + "x.bin").c_str(), ""));
           }},
      },
      {{"out3.bin", deciphered(kKey, text_of(content))}, {"out4.bin", deciphered(slot2, text_of(content))}});
  // The input must survive every call, above all the refused one that also names it as the output.
  EXPECT_EQ(server_->folder().read_file("in.bin"), text_of(content));
}

TEST_F(SameAsLocal, KeyFilesAndFolders) {
  std::filesystem::create_directories(server_file("keys/sub"));
  const std::vector<std::uint8_t> head(16, 0x3C);
  const std::string tail = "tail of the text file";
  // In a .9t file just the 16 bytes of the head are enciphered and the tail must come out
  // unchanged; a .9q file here is the head alone.
  const std::string text_file = text_of(head) + tail;
  write_server_file("a.9q", head);
  write_server_file("sub_b.9t", std::vector<std::uint8_t>(text_file.begin(), text_file.end()));
  write_server_file("keys/c.9q", head);
  write_server_file("keys/sub/d.9t", std::vector<std::uint8_t>(text_file.begin(), text_file.end()));
  // The list takes "\" between folders, so a full name is written with them too.
  auto listed = [](const std::string& f) {
    // With f as "dir/" the list becomes " dir\a.9q / dir\sub_b.9t", so the one "/" left is the
    // break between the two names.
    std::string folder = f;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return " " + folder + "a.9q / " + folder + "sub_b.9t";
  };
  const std::string head_text = deciphered(kKey, text_of(head));
  const std::string by_slot_3 = deciphered(slot_key(keys_.state("served").memory, 3), text_of(head));
  // E_Ex_2 has to follow E_Ex_1: both decipher d.9t, and d.ttt is expected to hold the result
  // under the key of slot 3, not the one under kKey.
  expect_both_ways(
      {
          {"E_Dec_3", "0", [&](const std::string& f) { return std::to_string(E_Dec_3(kH1, kH2, listed(f).c_str())); }},
          {"E_Ex_1", "0", [](const std::string& f) {
             return std::to_string(E_Ex_1(kH1, kH2, (f + "keys").c_str(), ""));
           }},
          {"E_Dec_5 missing folder", "-557",
           [](const std::string& f) { return std::to_string(E_Dec_5(1, (f + "none").c_str())); }},
          // Deciphers d.9t once more, under the key of slot 3.
          {"E_Ex_2", "0", [](const std::string& f) { return std::to_string(E_Ex_2(3, (f + "keys\\sub").c_str(), "")); }},
      },
      {{"a.qqq", head_text},
       {"sub_b.ttt", head_text + tail},
       {"keys/c.qqq", head_text},
       {"keys/sub/d.ttt", by_slot_3 + tail}});
}

TEST_F(SameAsLocal, TextRuns) {
  std::vector<std::uint8_t> file(16, 0x0C);  // a head of filler codes gives each character back
  // These codes follow the 16 of the head, and CalText is expected to return them as its text.
  for (char c : std::string("run me")) file.push_back(std::uint8_t(c));
  write_server_file("text.ttt", file);
  expect_both_ways({
      {"CalText", "0 run me", [](const std::string& f) {
         char out[260];
         std::memset(out, 'x', sizeof out - 1);
         out[sizeof out - 1] = 0;
         const int rc = CalText((f + "text.ttt").c_str(), out);
         return std::to_string(rc) + " " + out;
       }},
      {"CalText_2", "0 other text", [](const std::string& f) {
         char out[260];
         std::memset(out, 'x', sizeof out - 1);
         out[sizeof out - 1] = 0;
         // The given text takes the place of the file's "run me", while the file still supplies
         // the head that gives it back unchanged.
         const int rc = CalText_2("other text", (f + "text.ttt").c_str(), out);
         return std::to_string(rc) + " " + out;
       }},
  });
}

}  // namespace
