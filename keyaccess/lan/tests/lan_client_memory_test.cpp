// Every request code end to end for memory, the protected area, deciphering, key files and
// text runs: each call made through the server gives what the same call gives when made
// locally on the served key (locally with full names, through the server with names in
// its folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lan_client_fixture.h"

namespace {

using lantest::LanClient;

std::string hex(const std::uint8_t* data, std::size_t n) {
  std::string out;
  char two[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", data[i]);
    out += two;
  }
  return out;
}

// One call and what it gave, as text: its result and its outputs.
struct Case {
  const char* what;
  std::function<std::string(const std::string& folder)> call;
};

class SameAsLocal : public LanClient {
 protected:
  // Runs the cases locally, removes the outputs they made (named in `outputs`), connects
  // and runs them through the server; results, outputs and output files must agree.
  // With restore_key the served key's memory and protected area are put back as they were
  // before the local calls, for calls that change what later calls need.
  void expect_same(const std::vector<Case>& cases, const std::vector<std::string>& outputs = {},
                   bool restore_key = false) {
    const std::string local_folder = server_->folder().path() + "/";
    const keysim::KeyState before = keys_.state("served");
    std::vector<std::string> local, local_files;
    for (const Case& c : cases) local.push_back(c.call(local_folder));
    for (const std::string& name : outputs) {
      local_files.push_back(read_output(name));
      std::filesystem::remove(server_file(name));
    }
    if (restore_key) {
      keys_.update("served", [&](keysim::KeyState& key) {
        key.memory = before.memory;
        key.protected_area = before.protected_area;
      });
    }
    connect();
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].call(""), local[i]) << cases[i].what;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      EXPECT_EQ(read_output(outputs[i]), local_files[i]) << outputs[i];
      EXPECT_NE(local_files[i], "<none>") << outputs[i];
    }
  }
  std::string read_output(const std::string& name) {
    return std::filesystem::exists(server_file(name)) ? server_->folder().read_file(name) : "<none>";
  }
};

class SameAsLocalOnAClockKey : public SameAsLocal {
 protected:
  std::uint8_t served_type() const override { return 6; }
};

TEST_F(SameAsLocal, Memory) {
  expect_same({
      {"BWrite", [](const std::string&) { return std::to_string(BWrite(0x1A5, 300)); }},
      {"BWriteEx", [](const std::string&) { return std::to_string(BWriteEx(0x42, 65536 + 301, "")); }},
      {"BRead", [](const std::string&) {
         std::uint8_t v = 0;
         const int rc = BRead(&v, 300);
         return std::to_string(rc) + " " + std::to_string(v);
       }},
      // A failed call's output: locally untouched, through the server the reply's zero.
      {"BReadEx out of range", [](const std::string&) {
         std::uint8_t v = 7;
         return std::to_string(BReadEx(512, &v, ""));
       }},
      {"WriteString", [](const std::string&) { return std::to_string(WriteString("served text", 400, "")); }},
      {"ReadString", [](const std::string&) {
         char text[32];
         std::memset(text, 'x', sizeof text);
         const int rc = ReadString(text, 400, 11, "");
         return std::to_string(rc) + " " + text;
       }},
      {"ReadString shorter", [](const std::string&) {
         char text[8];
         std::memset(text, 'x', sizeof text);
         const int rc = ReadString(text, 400, 6, "");
         return std::to_string(rc) + " " + text;
       }},
      {"IsShare", [](const std::string&) {
         std::uint8_t r[4] = {1, 2, 3, 4};
         const int rc = IsShare(&r[0], &r[1], &r[2], &r[3], "");
         return std::to_string(rc) + " " + hex(r, 4);
       }},
  });
  EXPECT_EQ(keys_.state("served").memory[300], 0xA5);
  EXPECT_EQ(keys_.state("served").memory[301], 0x42);
}

TEST_F(SameAsLocalOnAClockKey, ProtectedArea) {
  const std::uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  expect_same({
      {"NT_BWriteEx", [&](const std::string&) {
         return std::to_string(NT_BWriteEx(data, 2, 6, "12345678", "9abcdef0", ""));
       }},
      {"NT_BWriteEx wrong password", [&](const std::string&) {
         return std::to_string(NT_BWriteEx(data, 2, 6, "1", "2", ""));
       }},
      {"NT_BReadEx", [](const std::string&) {
         std::uint8_t out[10] = {};
         const int rc = NT_BReadEx(out, 0, 10, "12345678", "9abcdef0", "");
         return std::to_string(rc) + " " + hex(out, 10);
       }},
      {"NT_WriteString", [](const std::string&) {
         return std::to_string(NT_WriteString("clock", 12, "12345678", "9abcdef0", ""));
       }},
      {"NT_ReadString", [](const std::string&) {
         char out[9];
         std::memset(out, 'x', sizeof out);
         const int rc = NT_ReadString(out, 12, 8, "12345678", "9abcdef0", "");
         return std::to_string(rc) + " " + hex(reinterpret_cast<std::uint8_t*>(out), 9);
       }},
      {"NT_ReadString beyond the data", [](const std::string&) {
         char out[9] = {};
         return std::to_string(NT_ReadString(out, 24, 8, "12345678", "9abcdef0", ""));
       }},
      {"SetReadPassword", [](const std::string&) {
         return std::to_string(SetReadPassword("12345678", "9abcdef0", "11111111", "22222222", ""));
       }},
      {"SetWritePassword", [](const std::string&) {
         return std::to_string(SetWritePassword("12345678", "9abcdef0", "33333333", "44444444", ""));
       }},
  }, {}, true);
  // Both changes went to the served key once more; its area now has the new passwords.
  const auto area = keys_.state("served").protected_area;
  EXPECT_EQ(hex(area.data() + 28, 8), "3333333344444444");
  EXPECT_EQ(hex(area.data() + 36, 8), "1111111122222222");
}

TEST_F(SameAsLocal, DecipheringData) {
  std::uint8_t block[16], key[16], big[40];
  for (int i = 0; i < 16; ++i) block[i] = std::uint8_t(i * 17), key[i] = std::uint8_t(200 - i);
  for (int i = 0; i < 40; ++i) big[i] = std::uint8_t(i * 3);
  expect_same({
      {"E_Dec", [&](const std::string&) {
         std::uint8_t out[16] = {};
         const int rc = E_Dec(key, block, out);
         return std::to_string(rc) + " " + hex(out, 16);
       }},
      {"E_Dec_2", [&](const std::string&) {
         std::uint8_t out[16] = {};
         const int rc = E_Dec_2("a1b2c3d4", "e5f60718", block, out);
         return std::to_string(rc) + " " + hex(out, 16);
       }},
      {"E_Dec_6", [&](const std::string&) {
         std::uint8_t out[16] = {};
         const int rc = E_Dec_6("a1b2c3d4", "e5f60718", block, out, "sim:served");
         return std::to_string(rc) + " " + hex(out, 16);
       }},
      {"E_Dec_7", [&](const std::string&) {
         std::uint8_t out[40] = {};
         const int rc = E_Dec_7("a1b2c3d4", "e5f60718", big, 40, out, "");
         return std::to_string(rc) + " " + hex(out, 40);
       }},
      {"E_Dec_7 without pieces", [&](const std::string&) {
         return std::to_string(E_Dec_7("1", "2", nullptr, 5, nullptr, ""));
       }},
  });
}

TEST_F(SameAsLocal, DecipheringFiles) {
  std::vector<std::uint8_t> content(37);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = std::uint8_t(i * 7 + 1);
  write_server_file("in.bin", content);
  expect_same(
      {
          {"E_Ex_3", [](const std::string& f) {
             return std::to_string(
                 E_Ex_3("a1b2c3d4", "e5f60718", (f + "in.bin").c_str(), (f + "out3.bin").c_str(), ""));
           }},
          {"E_Ex_4", [](const std::string& f) {
             return std::to_string(E_Ex_4(2, (f + "in.bin").c_str(), (f + "out4.bin").c_str(), ""));
           }},
          {"E_Ex_3 onto its input", [](const std::string& f) {
             return std::to_string(E_Ex_3("1", "2", (f + "in.bin").c_str(), (f + "in.bin").c_str(), ""));
           }},
          {"E_Ex_4 bad slot", [](const std::string& f) {
             return std::to_string(E_Ex_4(64, (f + "in.bin").c_str(), (f + "x.bin").c_str(), ""));
           }},
      },
      {"out3.bin", "out4.bin"});
  EXPECT_EQ(server_->folder().read_file("in.bin"), std::string(content.begin(), content.end()));
}

TEST_F(SameAsLocal, KeyFilesAndFolders) {
  std::filesystem::create_directories(server_file("keys/sub"));
  const std::vector<std::uint8_t> head(16, 0x3C);
  std::vector<std::uint8_t> text_file = head;
  for (char c : std::string("tail of the text file")) text_file.push_back(std::uint8_t(c));
  write_server_file("a.9q", head);
  write_server_file("sub_b.9t", text_file);
  write_server_file("keys/c.9q", head);
  write_server_file("keys/sub/d.9t", text_file);
  // The list takes "\" between folders, so a full name is written with them too.
  auto listed = [](const std::string& f) {
    std::string folder = f;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return " " + folder + "a.9q / " + folder + "sub_b.9t";
  };
  expect_same(
      {
          {"E_Dec_3", [&](const std::string& f) {
             return std::to_string(E_Dec_3("a1b2c3d4", "e5f60718", listed(f).c_str()));
           }},
          {"E_Ex_1", [](const std::string& f) {
             return std::to_string(E_Ex_1("a1b2c3d4", "e5f60718", (f + "keys").c_str(), ""));
           }},
          {"E_Dec_5 missing folder",
           [](const std::string& f) { return std::to_string(E_Dec_5(1, (f + "none").c_str())); }},
          {"E_Ex_2", [](const std::string& f) { return std::to_string(E_Ex_2(3, (f + "keys\\sub").c_str(), "")); }},
      },
      {"a.qqq", "sub_b.ttt", "keys/c.qqq", "keys/sub/d.ttt"});
}

TEST_F(SameAsLocal, TextRuns) {
  std::vector<std::uint8_t> file(16, 0x0C);  // a head of filler codes gives each character back
  for (char c : std::string("run me")) file.push_back(std::uint8_t(c));
  write_server_file("text.ttt", file);
  expect_same({
      {"CalText", [](const std::string& f) {
         char out[260];
         std::memset(out, 'x', sizeof out);
         const int rc = CalText((f + "text.ttt").c_str(), out);
         return std::to_string(rc) + " " + out;
       }},
      {"CalText_2", [](const std::string& f) {
         char out[260];
         std::memset(out, 'x', sizeof out);
         const int rc = CalText_2("other text", (f + "text.ttt").c_str(), out);
         return std::to_string(rc) + " " + out;
       }},
  });
}

}  // namespace
