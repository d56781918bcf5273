// Key files, lists of them and folder walks, over a decipherer that XORs with the key.
#include "keycore/key_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "keycore/result_codes.h"
#include "fake_decipherer.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess {
namespace {

namespace fs = std::filesystem;

// No byte of the key is zero, so every byte of a deciphered head differs from its source.
const CipherKey kKey = {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};

// A head that names its file (so the order of the walk can be read from the pieces
// deciphered), followed by a tail.
std::string key_file(const std::string& tag, std::size_t tail = 0) {
  std::string head = tag;
  // Pads the tag with dots to the full head. heads_seen looks for the first dot within the first
  // piece, so tags must stay shorter than 8 characters.
  head.resize(16, '.');
  std::string text;
  for (std::size_t i = 0; i < tail; ++i) text += char('0' + i % 10);
  return head + text;
}

// Needs at least 16 bytes of content; a tail behind them is ignored.
std::string deciphered_head(const std::string& content) {
  auto v = FakeDecipherer::transform(kKey, std::vector<std::uint8_t>(content.begin(), content.begin() + 16));
  return std::string(v.begin(), v.end());
}

// The tags of the files whose heads were deciphered, in order (two pieces per file).
std::vector<std::string> heads_seen(const FakeDecipherer& decipherer) {
  std::vector<std::string> tags;
  // Steps by two because each file brings two pieces. A file that failed on its first piece would
  // put the pairs out of step, so this suits only runs without a failing piece.
  for (std::size_t i = 0; i < decipherer.pieces.size(); i += 2) {
    // The decipherer records its input, so the tag is still readable here.
    std::string first(decipherer.pieces[i].begin(), decipherer.pieces[i].end());
    tags.push_back(first.substr(0, first.find('.')));
  }
  return tags;
}

// "\"-separated form of a name, as key-file lists carry it.
std::string list_name(const std::string& name) {
  std::string s = name;
  // A slash separates the entries of a list, so the path inside an entry has to use backslashes.
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Shared by the single-file and list tests, and the base of the folder tests.
class KeyFiles : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir_;
  FakeDecipherer decipherer_;
  OutputPolicy policy_;
};

TEST(KeyFileNames, KindsAndOutputs) {
  struct Case {
    const char* name;
    KeyFileKind kind;
  };
  // The refused names each miss one condition: "q" is too short, "a.8q" has the wrong digit and
  // "notes.txt" the wrong last two characters.
  const Case cases[] = {
      {"data.9q", KeyFileKind::Block9q}, {"X.9Q", KeyFileKind::Block9q}, {"file9q", KeyFileKind::Block9q},
      {"a.9t", KeyFileKind::Text9t},     {"b.9T", KeyFileKind::Text9t},  {"c.9p", KeyFileKind::Text9p},
      {"d.9P", KeyFileKind::Text9p},     {"notes.txt", KeyFileKind::Other}, {"q", KeyFileKind::Other},
      {"", KeyFileKind::Other},          {"a.8q", KeyFileKind::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(key_file_kind(c.name), c.kind) << c.name;
  EXPECT_EQ(key_file_output_name("data.9q", "qqq"), "data.qqq");
  EXPECT_EQ(key_file_output_name("sub/b.9T", "ttt"), "sub/b.ttt");
}

// The one reading of a list, for the decipherers and for whoever checks a list's names.
TEST(KeyFileNames, ListEntries) {
  using Entries = std::vector<std::string_view>;
  // Only the spaces around an entry go: " b c " becomes "b c". Backslashes stay, since turning
  // them into a path is not the splitter's work.
  const std::pair<const char*, Entries> cases[] = {
      {" a.9q / sub\\b.9T", {"a.9q", "sub\\b.9T"}},
      {"a.9q/", {"a.9q", ""}},
      {"", {""}},
      {"   ", {""}},
      {"a// b c /d", {"a", "", "b c", "d"}},
      {"/", {"", ""}},
  };
  // Even an empty list yields one entry, the empty name.
  for (const auto& [list, entries] : cases) EXPECT_EQ(key_file_list_entries(list), entries) << list;
}

TEST_F(KeyFiles, OutputSizes) {
  struct Case {
    const char* name;
    std::size_t size;
    int expected;
    const char* output;
    std::size_t output_size;
  };
  // Sizes are written as head plus tail: of the 300 tail bytes in the first case 256 are copied,
  // while a tail of 10 is copied whole. The block file has 4 bytes after its head, and they are
  // dropped.
  const Case cases[] = {
      {"long.9t", 16 + 300, 0, "long.ttt", 16 + 256},
      {"short.9t", 16 + 10, 0, "short.ttt", 16 + 10},
      {"bare.9t", 16, 0, "bare.ttt", 16},
      {"other.9x", 20, 0, "other.ttt", 20},  // any kind but 9q is a text file here
      {"block.9q", 20, 0, "block.qqq", 16},
      {"tiny.9t", 15, kPieceReadFailed, "tiny.ttt", 0},
      {"empty.9q", 0, kPieceReadFailed, "empty.qqq", 0},
  };
  for (const Case& c : cases) {
    FakeDecipherer decipherer;
    // key_file makes at least 16 bytes, so substr cuts the content down for the cases of 15 and 0.
    const std::string content = key_file("f", c.size > 16 ? c.size - 16 : 0).substr(0, c.size);
    dir_.write_file(c.name, content);
    EXPECT_EQ(decipher_key_file(decipherer, kKey, dir_.file(c.name), policy_), c.expected) << c.name;
    if (c.expected != 0) {
      // Nothing is deciphered from a head that is not all there.
      EXPECT_TRUE(decipherer.pieces.empty()) << c.name;
      EXPECT_FALSE(fs::exists(dir_.file(c.output))) << c.name;
      continue;
    }
    const std::string out = dir_.read_file(c.output);
    ASSERT_EQ(out.size(), c.output_size) << c.name;
    EXPECT_EQ(out.substr(0, 16), deciphered_head(content)) << c.name;
    // The tail is compared with the source itself because it is copied without being deciphered.
    EXPECT_EQ(out.substr(16), content.substr(16, c.output_size - 16)) << c.name;
  }
}

TEST_F(KeyFiles, ReplacesAReadOnlyOutput) {
  dir_.write_file("a.9q", key_file("a"));
  dir_.write_file("a.qqq", "stale");
  fs::permissions(dir_.file("a.qqq"), fs::perms::owner_read);
  ASSERT_EQ(decipher_key_file(decipherer_, kKey, dir_.file("a.9q"), policy_), 0);
  // The whole file is compared, so nothing of "stale" may remain.
  EXPECT_EQ(dir_.read_file("a.qqq"), deciphered_head(key_file("a")));
}

TEST_F(KeyFiles, FailedPieceWritesNoOutput) {
  dir_.write_file("a.9t", key_file("a", 5));
  // The first piece succeeds and the second fails, which shows that the output waits for both.
  decipherer_.fail_call = 2;
  EXPECT_EQ(decipher_key_file(decipherer_, kKey, dir_.file("a.9t"), policy_), FakeDecipherer::kFailure);
  EXPECT_FALSE(fs::exists(dir_.file("a.ttt")));
}

TEST_F(KeyFiles, Lists) {
  fs::create_directory(dir_.file("sub"));
  dir_.write_file("a.9q", key_file("a"));
  dir_.write_file("sub/b.9T", key_file("b", 3));
  dir_.write_file("c.9p", key_file("c", 2));
  dir_.write_file("notes.txt", key_file("n"));
  const std::string a = list_name(dir_.file("a.9q"));
  const std::string b = list_name(dir_.file("sub/b.9T"));
  const std::string c = list_name(dir_.file("c.9p"));
  const std::string notes = list_name(dir_.file("notes.txt"));
  struct Case {
    std::string list;
    int expected;
    std::vector<std::string> heads;
    std::vector<std::string> outputs;
  };
  // An empty name after the last slash fails only when its turn comes, so "a.qqq" already exists
  // by then. In the last case the missing file comes first and "a" is never reached. "notes.txt"
  // appears among the heads but not among the outputs.
  const Case cases[] = {
      {" " + a + " / " + b, 0, {"a", "b"}, {"a.qqq", "sub/b.ttt"}},
      {a + "/", kFileNotOpened, {"a"}, {"a.qqq"}},
      {notes + "/" + c, 0, {"n", "c"}, {"c.ppp"}},
      {"   ", kFileNotOpened, {}, {}},
      {list_name(dir_.file("missing.9q")) + "/" + a, kFileNotOpened, {}, {}},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so outputs of an earlier case must go before this one is judged.
    for (const char* out : {"a.qqq", "sub/b.ttt", "c.ppp", "notes.ttt", "notes.qqq"}) fs::remove(dir_.file(out));
    FakeDecipherer decipherer;
    EXPECT_EQ(decipher_key_file_list(decipherer, kKey, c.list, policy_), c.expected) << c.list;
    EXPECT_EQ(heads_seen(decipherer), c.heads) << c.list;
    std::vector<std::string> outputs;
    // Both endings are tried for "notes", so an output made for a name of no known kind would be
    // noticed.
    for (const char* out : {"a.qqq", "sub/b.ttt", "c.ppp", "notes.ttt", "notes.qqq"})
      if (fs::exists(dir_.file(out))) outputs.push_back(out);
    EXPECT_EQ(outputs, c.outputs) << c.list;
  }
  ASSERT_EQ(decipher_key_file_list(decipherer_, kKey, b, policy_), 0);
  // The three tail bytes come through unchanged behind the 16-byte head.
  EXPECT_EQ(dir_.read_file("sub/b.ttt").substr(16), "012");
}

TEST_F(KeyFiles, ListNamesAreRelativeToTheCurrentFolder) {
  fs::create_directory(dir_.file("sub"));
  dir_.write_file("sub/b.9t", key_file("b"));
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is put back right after the call and
  // before the checks.
  fs::current_path(dir_.path());
  const int rc = decipher_key_file_list(decipherer_, kKey, "sub\\b.9t", policy_);
  fs::current_path(before);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(fs::exists(dir_.file("sub/b.ttt")));
}

class KeyFolders : public KeyFiles {
 protected:
  // Runs the whole tree routine with a version query that the test controls. The defaults describe
  // a key that is accepted.
  int walk(const std::string& folder, std::int32_t version = kFolderKeyVersion, int query_result = 0) {
    return decipher_key_folder_tree(decipherer_, kKey, folder,
                                    [&](std::int32_t& v) {
                                      ++queries_;
                                      // The version is set only on success, as a failing query has
                                      // none to give.
                                      if (query_result == 0) v = version;
                                      return query_result;
                                    },
                                    policy_);
  }
  int queries_ = 0;
};

TEST_F(KeyFolders, EveryTextFileOfTheTreeBeforeTheFirstBlockFile) {
  fs::create_directories(dir_.file("top/sub/deeper"));
  dir_.write_file("top/a.9q", key_file("a"));
  dir_.write_file("top/w.9t", key_file("w", 4));
  dir_.write_file("top/sub/b.9T", key_file("b"));
  dir_.write_file("top/sub/deeper/c.9q", key_file("c"));
  dir_.write_file("top/sub/notes.txt", key_file("n"));
  // Its name ends with the text suffix, so a walk that looked at names alone would try to decipher
  // it.
  fs::create_directory(dir_.file("top/folder.9t"));  // a folder is walked, never deciphered
  ASSERT_EQ(walk(dir_.file("top")), 0);
  // In the first walk "sub" sorts before "w.9t", so b comes ahead of w. The second walk starts
  // again from the top and finds a, then c two folders down.
  EXPECT_EQ(heads_seen(decipherer_), (std::vector<std::string>{"b", "w", "a", "c"}));
  for (const char* out : {"top/a.qqq", "top/w.ttt", "top/sub/b.ttt", "top/sub/deeper/c.qqq"})
    EXPECT_TRUE(fs::exists(dir_.file(out))) << out;
  // Two walks, but the version is asked for once, ahead of both.
  EXPECT_EQ(queries_, 1);
}

TEST_F(KeyFolders, SymbolicLinksToFoldersAreNotFollowed) {
  fs::create_directories(dir_.file("top"));
  fs::create_directories(dir_.file("elsewhere"));
  dir_.write_file("elsewhere/x.9t", key_file("x"));
  dir_.write_file("target.bin", key_file("l"));
  fs::create_directory_symlink(dir_.file("elsewhere"), dir_.file("top/link"));
  // This link leads back to its own parent, so following it would walk in circles.
  fs::create_directory_symlink(dir_.file("top"), dir_.file("top/loop.9t"));
  // The suffix is on the link and not on its target, so the name in the walked folder decides.
  fs::create_symlink(dir_.file("target.bin"), dir_.file("top/l.9t"));
  ASSERT_EQ(walk(dir_.file("top")), 0);
  EXPECT_EQ(heads_seen(decipherer_), (std::vector<std::string>{"l"}));  // a link to a file counts
  EXPECT_FALSE(fs::exists(dir_.file("elsewhere/x.ttt")));
  // The output's name comes from the link's path, so it lies beside the link.
  EXPECT_TRUE(fs::exists(dir_.file("top/l.ttt")));
}

TEST_F(KeyFolders, FolderAndKeyChecks) {
  dir_.write_file("plain-file", "x");
  fs::create_directory(dir_.file("top"));
  dir_.write_file("top/a.9q", key_file("a"));
  struct Case {
    const char* what;
    std::string folder;
    std::int32_t version;
    int query_result;
    int expected;
    int queries;
  };
  // The last column shows the order of the checks: a refused folder is reported without a query,
  // while the other cases make one. "/" is refused because it ends with a separator.
  const Case cases[] = {
      {"missing folder", dir_.file("missing"), 16, 0, kFolderNotFound, 0},
      {"name ending with a separator", dir_.file("top") + "/", 16, 0, kFolderNotFound, 0},
      {"root", "/", 16, 0, kFolderNotFound, 0},
      {"a file passes and holds nothing", dir_.file("plain-file"), 16, 0, 0, 1},
      {"key of another version", dir_.file("top"), 17, 0, kKeyVersionRefused, 1},
      {"version query fails", dir_.file("top"), 16, -92, -92, 1},
  };
  for (const Case& c : cases) {
    // The fixture lives through all the cases, so the count starts over for each.
    queries_ = 0;
    EXPECT_EQ(walk(c.folder, c.version, c.query_result), c.expected) << c.what;
    EXPECT_EQ(queries_, c.queries) << c.what;
  }
  // One check covers every case: "top" holds a key file, but it is paired only with a bad name, a
  // refused version or a failed query.
  EXPECT_TRUE(decipherer_.pieces.empty());
  EXPECT_FALSE(fs::exists(dir_.file("top/a.qqq")));
}

TEST_F(KeyFolders, FirstFailingFileStopsTheWalk) {
  fs::create_directory(dir_.file("top"));
  // Nine bytes are less than a head, so this file fails before its first piece.
  dir_.write_file("top/a.9t", "too short");
  dir_.write_file("top/b.9t", key_file("b"));
  dir_.write_file("top/c.9q", key_file("c"));
  EXPECT_EQ(walk(dir_.file("top")), kPieceReadFailed);
  EXPECT_TRUE(decipherer_.pieces.empty());
  // "b.9t" is sound but sorts after the failing file, and the walk for block files never begins.
  EXPECT_FALSE(fs::exists(dir_.file("top/b.ttt")));
}

}  // namespace
}  // namespace keyaccess
