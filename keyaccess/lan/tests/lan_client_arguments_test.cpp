// Arguments that no request can carry (negative lengths, names too long for their field,
// data or texts longer than a request holds) get what the same call gives locally, never
// the code of a request the server did not know.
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
using lantest::SameAsLocalOnAClockKey;

const std::string kLong(300, 'n');  // longer than a name field, and than a file name may be

std::string registers(const std::uint8_t (&r)[4]) { return hex(r, 4); }

// Each case has one expected text for two runs: first on the local key, with f as the server
// folder's path and a slash, then through the server with f empty. A limit that showed only in the
// served run would break the match.
TEST_F(SameAsLocalOnAClockKey, ArgumentsThatNoRequestCarries) {
  // Has to exist so that the E_Ex_3 output case gets past its input and fails on the output name.
  write_server_file("in.bin", std::vector<std::uint8_t>(16, 0x21));
  std::vector<std::uint8_t> text_file(16, 0x0C);
  text_file.push_back('t');
  write_server_file("text.ttt", text_file);
  // The lambdas that use this text hold it by reference, so it must live until both runs are over.
  const std::string too_long_text(40000, 'a');
  // The closing arguments list no output files and ask for the key's memory and protected area to
  // be put back between the runs, so that local writes cannot change what the served reads find.
  expect_both_ways(
      {
          // Memory and the protected area: the local checks answer without a key.
          {"ReadString of a negative length", "0 []", [](const std::string&) {
             // The call reports success and cuts the text to nothing: the brackets come out empty
             // because the first byte of "xyz" has become zero.
             char out[4] = "xyz";
             const int rc = ReadString(out, 5, -3, "");
             return std::to_string(rc) + " [" + out + "]";
           }},
          {"ReadString longer than a request", "-47", [](const std::string&) {
             // Room for 40000 characters and a closing zero.
             std::vector<char> out(40001);
             return std::to_string(ReadString(out.data(), 0, 40000, ""));
           }},
          {"WriteString longer than a request", "-47",
           [&](const std::string&) { return std::to_string(WriteString(too_long_text.c_str(), 0, "")); }},
          {"NT_BReadEx of a negative length", "0 ee", [](const std::string&) {
             // The marker 0xEE must survive, which shows that no byte was stored.
             std::uint8_t out[1] = {0xEE};
             const int rc = NT_BReadEx(out, 0, -1, kFactory1, kFactory2, "");
             return std::to_string(rc) + " " + hex(out, 1);
           }},
          {"NT_BReadEx of a length whose low 16 bits count", "0 00000000", [](const std::string&) {
             // 65536 + 4 is 0x10004, whose low 16 bits are 4, so four bytes are enough room. They
             // start as ones so that the zeros read from the key can be told from an untouched
             // buffer.
             std::uint8_t out[4] = {1, 1, 1, 1};
             const int rc = NT_BReadEx(out, 0, 65536 + 4, kFactory1, kFactory2, "");
             return std::to_string(rc) + " " + hex(out, 4);
           }},
          {"NT_BWriteEx longer than a request", "-81", [](const std::string&) {
             // 32767 is the largest length that stays positive in 16 signed bits, so it is refused
             // as too long (-81) and not taken for a negative one.
             std::vector<std::uint8_t> data(32767, 1);
             return std::to_string(NT_BWriteEx(data.data(), 0, 32767, kFactory1, kFactory2, ""));
           }},
          {"NT_BWriteEx of a length whose low 16 bits are negative", "0", [](const std::string&) {
             // As a signed 16-bit number 40000 is 40000 - 65536 = -25536, so the call gives 0 as
             // for a negative length, and one byte of data is enough.
             const std::uint8_t data[1] = {1};
             return std::to_string(NT_BWriteEx(data, 0, 40000, kFactory1, kFactory2, ""));
           }},
          {"NT_ReadString of a negative length", "0", [](const std::string&) {
             char out[1] = {};
             return std::to_string(NT_ReadString(out, 0, -2, kFactory1, kFactory2, ""));
           }},
          {"NT_WriteString longer than a request", "-47", [&](const std::string&) {
             return std::to_string(NT_WriteString(too_long_text.c_str(), 0, kFactory1, kFactory2, ""));
           }},
          // Names too long for their field: as names that cannot be opened.
          {"Cal_2", "-201 01020304", [](const std::string& f) {
             // Distinct starting values show that a failed open leaves all four registers as they
             // were.
             std::uint8_t r[4] = {1, 2, 3, 4};
             const int rc = Cal_2((f + kLong).c_str(), 0, 16, &r[0], &r[1], &r[2], &r[3], "", 0);
             return std::to_string(rc) + " " + registers(r);
           }},
          {"CalculateEx_3", "-201", [](const std::string& f) {
             std::uint8_t r[4] = {};
             return std::to_string(CalculateEx_3((f + kLong).c_str(), 0, 16, &r[0], &r[1], &r[2], &r[3], "", 0));
           }},
          {"Cal", "-201", [](const std::string& f) {
             std::uint8_t r[4] = {};
             return std::to_string(Cal((f + kLong).c_str(), 0, &r[0], &r[1], &r[2], &r[3]));
           }},
          {"CalculateEx", "-201", [](const std::string& f) {
             std::uint8_t r[4] = {};
             return std::to_string(CalculateEx((f + kLong).c_str(), &r[0], &r[1], &r[2], &r[3], ""));
           }},
          {"E_Ex_3 input", "-201", [](const std::string& f) {
             return std::to_string(E_Ex_3("1", "2", (f + kLong).c_str(), (f + "out.bin").c_str(), ""));
           }},
          {"E_Ex_3 output", "-206", [](const std::string& f) {
             // The input opens here, so -206 can only be about the output name.
             return std::to_string(E_Ex_3("1", "2", (f + "in.bin").c_str(), (f + kLong).c_str(), ""));
           }},
          {"E_Ex_4 slot first", "-77", [](const std::string& f) {
             // Slot and names are all bad; getting -77 and not -201 shows that the slot is checked
             // before any name.
             return std::to_string(E_Ex_4(64, (f + kLong).c_str(), (f + kLong).c_str(), ""));
           }},
          {"E_Ex_4 input", "-201", [](const std::string& f) {
             // With a slot that is accepted, the same long input name now decides the result.
             return std::to_string(E_Ex_4(1, (f + kLong).c_str(), (f + "out.bin").c_str(), ""));
           }},
          {"E_Ex_1", "-557", [](const std::string& f) { return std::to_string(E_Ex_1("1", "2", (f + kLong).c_str(), "")); }},
          {"E_Ex_2 slot first", "-77", [](const std::string& f) { return std::to_string(E_Ex_2(-1, (f + kLong).c_str(), "")); }},
          {"E_Ex_2", "-557", [](const std::string& f) { return std::to_string(E_Ex_2(1, (f + kLong).c_str(), "")); }},
          {"CalText", "-201", [](const std::string& f) {
             char out[260];
             return std::to_string(CalText((f + kLong).c_str(), out));
           }},
          {"CalText_2 file", "-201", [](const std::string& f) {
             char out[260];
             return std::to_string(CalText_2("t", (f + kLong).c_str(), out));
           }},
          {"CalText_2 text", "-213", [](const std::string& f) {
             // The file exists and its name fits, so -213 is about the 300-character text and not
             // about opening the file.
             char out[260];
             return std::to_string(CalText_2(kLong.c_str(), (f + "text.ttt").c_str(), out));
           }},
          // Lengths that a request cannot carry as they are.
          {"CalculateEx_2 of a negative length", "0 01020304", [](const std::string&) {
             // The data pointer is null because a negative length must succeed without reading any
             // data, and the registers must keep 1 to 4.
             std::uint8_t r[4] = {1, 2, 3, 4};
             const int rc = CalculateEx_2(nullptr, &r[0], &r[1], &r[2], &r[3], "", -16, 0);
             return std::to_string(rc) + " " + registers(r);
           }},
      },
      {}, true);
}

// A key-file list longer than a request holds goes in several requests, with the outcome
// of one call.
TEST_F(SameAsLocalOnAClockKey, ListsLongerThanARequest) {
  // Sixteen bytes are two whole 8-byte pieces, so deciphered() drops nothing and each output is as
  // long as its input.
  const std::string head(16, 'h');
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("key-file-number-" + std::to_string(i) + ".9q");
    write_server_file(names.back(), std::vector<std::uint8_t>(head.begin(), head.end()));
  }
  // The list takes "\" between folders, so a full name is written with them too.
  auto list = [&](const std::string& f, const std::string& last) {
    // In the served run the folder is empty, and the forty entries alone still take 10 * 23 + 30 *
    // 24 = 950 characters, separators included.
    std::string folder = f, text;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    for (const std::string& name : names) text += folder + name + " / ";
    // The last name has no separator after it. The first case passes names[0] again here, so that
    // file is listed twice and its output must still be right.
    return text + folder + last;
  };
  // Made from the same two texts that the calls below pass as passwords, so the expected contents
  // follow from the key those calls use.
  const auto key = key_password("a1b2c3d4", "e5f60718");
  std::vector<Output> outputs;
  for (int i = 0; i < 40; ++i)
    outputs.push_back({"key-file-number-" + std::to_string(i) + ".qqq", deciphered(key, head)});
  expect_both_ways(
      {
          {"E_Dec_3 of a long list", "0",
           [&](const std::string& f) { return std::to_string(E_Dec_3("a1b2c3d4", "e5f60718", list(f, names[0]).c_str())); }},
          {"E_Dec_3 of a long list ending in a long name", "-201", [&](const std::string& f) {
             // The bad name comes after forty good ones, so its -201 must be the outcome of the
             // whole call although the earlier names can be handled.
             return std::to_string(E_Dec_3("a1b2c3d4", "e5f60718", list(f, kLong).c_str()));
           }},
      },
      outputs);
}

TEST_F(SameAsLocalOnAClockKey, ATextLongerThanARequestIsNotTaken) {
  // There is no local run to compare with, as SendString needs a server to send to.
  connect();
  ASSERT_EQ(server_->host().ask("window 1"), "ok");
  EXPECT_EQ(SendString(std::string(40000, 's').c_str()), -2107);
  // A short text sent next must still arrive, which shows that the refusal left the connection
  // usable.
  EXPECT_EQ(SendString("short"), 0);
}

}  // namespace
