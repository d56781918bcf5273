// Names from peers stay inside the server program's folder.
#include "lan/peer_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testsupport/scratch_dir.h"

namespace {

using qorv_ex::lan::confine_peer_name;
using qorv_ex::lan::same_file;

// Builds a program folder with a subfolder and symbolic links, and a second scratch folder outside
// it, then checks which names confine_peer_name accepts. An accepted name becomes a path under the
// program folder, and a refused one gives an empty optional. The links show that the decision
// depends on where a name really leads, not only on its spelling. The same tree serves to check
// same_file.
class PeerPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.file("program/sub"));
    std::filesystem::create_directories(outside_.file("secret"));
    root_.write_file("program/sub/b.9q", "b");
    outside_.write_file("secret/key.txt", "k");
    link("program/out", outside_.file("secret"));
    link("program/to_sub", root_.file("program/sub"));
    // The target doesn't exist, yet names through this link must be refused, since creating the
    // file would place it outside.
    link("program/dangling", outside_.file("secret/none.txt"));
    link("program/sub/up", "..");
  }
  void link(const std::string& name, const std::string& target) {
    ASSERT_EQ(::symlink(target.c_str(), root_.file(name).c_str()), 0);
  }
  std::optional<std::string> confine(const std::string& name) { return confine_peer_name(name, program()); }
  std::string program() const { return root_.file("program"); }

  testsupport::ScratchDir root_;
  testsupport::ScratchDir outside_;
};

TEST_F(PeerPaths, RelativeNamesStayInTheFolder) {
  EXPECT_EQ(confine("a.Exp"), program() + "/a.Exp");
  EXPECT_EQ(confine("sub\\b.9q"), program() + "/sub/b.9q");
  EXPECT_EQ(confine("sub/./new/c.qqq"), program() + "/sub/new/c.qqq");
  EXPECT_EQ(confine(""), program());
  EXPECT_EQ(confine("to_sub\\b.9q"), program() + "/to_sub/b.9q");  // a link that stays inside
  EXPECT_EQ(confine("sub/up/a.Exp"), program() + "/sub/up/a.Exp");
  // A peer's program written for Windows names its files in GBK.
  EXPECT_EQ(confine("sub\\\xB9\xA4\xB3\xCC.Exp"), program() + "/sub/工程.Exp");
}

TEST_F(PeerPaths, NamesThatLeaveTheFolderAreRefused) {
  // "sub/.." is refused although it leads only to the program folder itself, which the empty name
  // does give.
  for (const char* name : {"/etc/passwd", "C:\\Windows\\x", "\\etc\\passwd", "..", "../x", "sub/../../x",
                           "sub\\..\\..\\x", "sub/..", "out", "out/key.txt", "out\\new.txt", "dangling",
                           "dangling/x"}) {
    EXPECT_FALSE(confine(name)) << name;
  }
}

TEST_F(PeerPaths, SameFileSeesThroughLinksAndNames) {
  const std::string b = program() + "/sub/b.9q";
  EXPECT_TRUE(same_file(b, b));
  EXPECT_TRUE(same_file(b, program() + "/to_sub/b.9q"));
  // A hard link is a second name for the same file, which a comparison of resolved paths would
  // miss.
  ASSERT_EQ(::link(b.c_str(), (program() + "/hard.9q").c_str()), 0);
  EXPECT_TRUE(same_file(b, program() + "/hard.9q"));
  EXPECT_FALSE(same_file(b, program() + "/sub/other.9q"));
  // Neither path exists yet, so only the equal names can decide this one.
  EXPECT_TRUE(same_file(program() + "/new.qqq", program() + "/new.qqq"));
}

}  // namespace
