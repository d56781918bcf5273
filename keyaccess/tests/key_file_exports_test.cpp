// The key-file exports on a simulated user key, with key files enciphered as the simulated
// master key enciphers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "qorv_ex.h"
#include "testsupport/sim_cipher.h"
#include "testsupport/sim_keys.h"

namespace keyaccess {
namespace {

using testsupport::kSimKey;
using testsupport::kSimKeyH1;
using testsupport::kSimKeyH2;
using testsupport::sim_encipher;

namespace fs = std::filesystem;

// Deciphers key files given as a list or as a folder tree, and checks the files written, the
// return codes and the order of requests to the key. Key files end in .9q or .9t and give .qqq or
// .ttt files beside them. Their first 16 bytes are enciphered; what follows is plain and is kept
// for .9t but dropped for .9q. SetUp turns the key's log on, and both exchanges() and
// deciphered_pieces() read it.
const std::string kHeadA = "block head no. 1";  // 16 bytes each
const std::string kHeadB = "text head, no. 2";

// A '/' separates the names in a list, so a name inside it must use backslashes.
std::string list_name(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

class KeyFileExports : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = keys_.add_user_key("k", 0x66);
    keys_.set_logging("k", true);
  }
  const char* path() const { return path_.c_str(); }
  std::size_t exchanges() { return keys_.sent_requests("k").size(); }
  // The enciphered pieces the key was asked to decipher, in order.
  std::vector<std::string> deciphered_pieces() {
    std::vector<std::string> pieces;
    // Byte 2 tells the decipher requests from the others, and the 8 bytes of the piece lie at 11
    // to 18. The size test comes first so that neither read goes past a shorter request.
    for (const auto& request : keys_.sent_requests("k"))
      if (request.size() > 18 && request[2] == 0x04) pieces.emplace_back(request.begin() + 11, request.begin() + 19);
    return pieces;
  }
  // One text file at the top and one block file below it, so a pass over the tree must go into
  // subfolders and choose an order.
  void make_tree() {
    fs::create_directories(dir_.file("tree/sub"));
    dir_.write_file("tree/x.9t", sim_encipher(kHeadB) + "tail");
    dir_.write_file("tree/sub/y.9q", sim_encipher(kHeadA));
  }

  testsupport::SimKeys keys_;
  testsupport::ScratchDir dir_;
  std::string path_;
};

TEST_F(KeyFileExports, ListOfKeyFiles) {
  fs::create_directory(dir_.file("sub"));
  dir_.write_file("a.9q", sim_encipher(kHeadA) + "more");
  dir_.write_file("sub/b.9T", sim_encipher(kHeadB) + "the text tail");
  // The spaces before a name and before the '/' must not become part of a name.
  std::string list = " ";
  list += list_name(dir_.file("a.9q")) + " /";
  list += list_name(dir_.file("sub/b.9T"));
  ASSERT_EQ(E_Dec_3(kSimKeyH1, kSimKeyH2, list.c_str()), 0);
  EXPECT_EQ(dir_.read_file("a.qqq"), kHeadA);
  EXPECT_EQ(dir_.read_file("sub/b.ttt"), kHeadB + "the text tail");

  // The slash at the end leaves an empty last name, which fails the call.
  const std::string trailing = list_name(dir_.file("a.9q")) + "/";
  EXPECT_EQ(E_Dec_3(kSimKeyH1, kSimKeyH2, trailing.c_str()), -201);
}

TEST_F(KeyFileExports, FolderTreeTextFilesFirst) {
  make_tree();
  ASSERT_EQ(E_Ex_1(kSimKeyH1, kSimKeyH2, dir_.file("tree").c_str(), path()), 0);
  EXPECT_EQ(dir_.read_file("tree/x.ttt"), kHeadB + "tail");
  EXPECT_EQ(dir_.read_file("tree/sub/y.qqq"), kHeadA);
  const std::string b = sim_encipher(kHeadB), a = sim_encipher(kHeadA);
  // Each head of 16 bytes is two pieces of 8. Both pieces of the .9t file come before those of the
  // .9q file.
  EXPECT_EQ(deciphered_pieces(),
            (std::vector<std::string>{b.substr(0, 8), b.substr(8), a.substr(0, 8), a.substr(8)}));

  // The short form on the first key found.
  fs::remove(dir_.file("tree/x.ttt"));
  // The output was removed just above, so finding it again shows that this call wrote it.
  ASSERT_EQ(E_Dec_4(kSimKeyH1, kSimKeyH2, dir_.file("tree").c_str()), 0);
  EXPECT_TRUE(fs::exists(dir_.file("tree/x.ttt")));
}

TEST_F(KeyFileExports, FolderChecksComeFirst) {
  make_tree();
  EXPECT_EQ(E_Ex_1(kSimKeyH1, kSimKeyH2, dir_.file("missing").c_str(), path()), -557);
  // The folder is looked for before the key is asked anything.
  EXPECT_EQ(exchanges(), 0u);

  // This key has version 17, which the folder exports refuse with -555 before they write a file.
  const std::string other = keys_.add_user_key("v17", 0x67, 17);
  EXPECT_EQ(E_Ex_1(kSimKeyH1, kSimKeyH2, dir_.file("tree").c_str(), other.c_str()), -555);
  EXPECT_FALSE(fs::exists(dir_.file("tree/x.ttt")));
  EXPECT_FALSE(fs::exists(dir_.file("tree/sub/y.qqq")));
}

TEST_F(KeyFileExports, FolderTreeUnderASlotKey) {
  make_tree();
  keys_.update("k", [](keysim::KeyState& key) {
    // Slot 5 begins at 5 * 8 = 40. Each half of four bytes lies back to front, so memory[40] gets
    // kSimKey[3] and memory[44] gets kSimKey[7].
    for (int i = 0; i < 4; ++i) {
      key.memory[40 + std::size_t(i)] = kSimKey[std::size_t(3 - i)];
      key.memory[44 + std::size_t(i)] = kSimKey[std::size_t(7 - i)];
    }
  });
  ASSERT_EQ(E_Ex_2(5, dir_.file("tree").c_str(), path()), 0);
  EXPECT_EQ(dir_.read_file("tree/sub/y.qqq"), kHeadA);
  fs::remove(dir_.file("tree/sub/y.qqq"));
  ASSERT_EQ(E_Dec_5(5, dir_.file("tree").c_str()), 0);
  EXPECT_EQ(dir_.read_file("tree/sub/y.qqq"), kHeadA);
}

TEST_F(KeyFileExports, SlotOutOfRangeTouchesNothing) {
  make_tree();
  keys_.clear_log("k");
  // 64 is the first number past the last slot, 63.
  EXPECT_EQ(E_Ex_2(64, dir_.file("tree").c_str(), path()), -77);
  EXPECT_EQ(E_Dec_5(-1, dir_.file("tree").c_str()), -77);
  EXPECT_EQ(exchanges(), 0u);
  EXPECT_FALSE(fs::exists(dir_.file("tree/x.ttt")));
}

TEST_F(KeyFileExports, MissingPointersAreRefused) {
  EXPECT_EQ(E_Dec_3(kSimKeyH1, kSimKeyH2, nullptr), -92);
  EXPECT_EQ(E_Ex_1(nullptr, kSimKeyH2, "x", path()), -92);
  EXPECT_EQ(E_Dec_4(kSimKeyH1, kSimKeyH2, nullptr), -92);
  EXPECT_EQ(E_Ex_2(0, nullptr, path()), -92);
  EXPECT_EQ(E_Dec_5(0, nullptr), -92);
}

}  // namespace
}  // namespace keyaccess
