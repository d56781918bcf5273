/*
 * Exercises the INI-file profile functions: reading strings, integers and lists of names, writing
 * and deleting entries, and sharing one file among concurrent writers. The fixture gives a test
 * its own scratch folder and a path in it, with no file there until the test or a write makes one.
 * The table tests compare returned values and buffers for reads, and the whole file byte for byte
 * for writes, since a write must leave the lines it does not concern as they were.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/scratch_dir.h"

namespace {

namespace profile = platform::profile;

// Expects bare LF endings, since a CR LF already in the text would become CR CR LF. A last line
// without an ending stays without one.
std::string with_crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// GBK bytes of 警告 and 提示.
const std::string kWarning = "\xBE\xAF\xB8\xE6";
const std::string kHint = "\xCC\xE1\xCA\xBE";

// Holds one line for each parsing rule under test, including a key before any section, a second
// [connectserver] section and a last line with no ending. It must stay below the two GBK strings,
// because objects at namespace scope in one file are initialized in the order of their
// definitions.
const std::string kSample =
    "orphan=before any section\n"
    "; a comment\n"
    "[ConnectServer]\n"
    "ServerName = 192.168.1.5  \n"
    "PORT=3001\n"
    "port=9999\n"
    "  ;Indented=comment\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Lonely=\"\n"
    "Mixed=\"a'\n"
    "Empty=\n"
    "no equals sign\n"
    "\tSp ace\t=\tv w \n"
    "[ShowDlg]\n"
    "IsShow=0\n"
    "  [connectserver]  \n"
    "Later=hidden\n"
    "[" +
    kWarning + "]\n" + kWarning + "=" + kHint +
    "\n"
    "Last=no line ending";

class ProfileTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir scratch;
  // Must follow scratch, as members are initialized in the order of declaration and this one calls
  // into it.
  std::string file = scratch.file("Setting.ini");
};

// Section and key names match without case and without the blanks around them. Values lose outer
// blanks first and then one pair of matching quotes, so the blanks inside "  spaced  " survive,
// while a lone or mismatched quote stays. A key that is present but empty gives an empty string,
// not the default, and a default loses its trailing blanks.
TEST_F(ProfileTest, ReadsValuesWithTheSystemsRules) {
  struct Case {
    std::string section, key, def, expected;
  };
  const Case cases[] = {
      {"ConnectServer", "ServerName", "", "192.168.1.5"},
      {"CONNECTSERVER", "servername", "", "192.168.1.5"},
      {" ConnectServer ", " ServerName\t", "", "192.168.1.5"},
      {"ConnectServer", "Port", "", "3001"},  // the first of duplicate keys
      {"ConnectServer", "Quoted", "", "  spaced  "},
      {"ConnectServer", "Single", "", "x"},
      {"ConnectServer", "Lonely", "", "\""},
      {"ConnectServer", "Mixed", "", "\"a'"},
      {"ConnectServer", "Empty", "default", ""},
      {"ConnectServer", "Sp ace", "", "v w"},
      {"ConnectServer", "Later", "d", "d"},  // only in the second [connectserver]
      {"ConnectServer", ";Indented", "d", "d"},
      {"ConnectServer", "no equals sign", "d", "d"},
      {"ConnectServer", "orphan", "d", "d"},
      {"", "orphan", "d", "d"},
      {"ShowDlg", "IsShow", "1", "0"},
      {"ShowDlg", "Missing", "127.0.0.1", "127.0.0.1"},
      {"ShowDlg", "Missing", "trailing  \t", "trailing"},
      {"Nowhere", "IsShow", "3001", "3001"},
      {kWarning, kWarning, "", kHint},
      {kWarning, "LAST", "", "no line ending"},
  };
  // Both kinds of line ending must give the same values; a CR left on the line would turn "3001"
  // into "3001\r".
  for (const bool crlf : {false, true}) {
    scratch.write_file("Setting.ini", crlf ? with_crlf(kSample) : kSample);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.section + "/" + c.key + (crlf ? " (CRLF)" : ""));
      EXPECT_EQ(profile::get_string(c.section, c.key, c.def, file), c.expected);
      char buffer[64];
      // The buffer form returns the length without the final zero and must agree with the string
      // form above.
      EXPECT_EQ(profile::get_string(c.section.c_str(), c.key.c_str(), c.def.c_str(), buffer,
                                    sizeof buffer, file),
                c.expected.size());
      EXPECT_EQ(std::string(buffer), c.expected);
    }
  }
}

TEST_F(ProfileTest, MissingFileAndNullDefaultGiveTheDefault) {
  // Starts with text in it, so that a call that left the buffer alone would be noticed.
  char buffer[16] = "junk";
  EXPECT_EQ(profile::get_string("S", "k", nullptr, buffer, sizeof buffer, file), 0u);
  EXPECT_EQ(std::string(buffer), "");
  EXPECT_EQ(profile::get_string("S", "k", "dflt", file), "dflt");
  EXPECT_EQ(profile::get_int("S", "k", 42, file), 42);
}

TEST_F(ProfileTest, ValuesAreCutToTheBuffer) {
  scratch.write_file("Setting.ini", kSample);
  struct Case {
    const char* key;
    std::size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"ServerName", 1, ""},
      {"ServerName", 5, "192."},
      {"ServerName", 11, "192.168.1."},
      {"ServerName", 12, "192.168.1.5"},
      {"Missing", 4, "def"},
      {"Missing", 3, "de"},
  };
  for (const auto& c : cases) {
    // The extra byte lies just past the size passed to the call and must still be 'X' afterwards.
    std::vector<char> buffer(c.size + 1, 'X');
    EXPECT_EQ(profile::get_string("ConnectServer", c.key, "default", buffer.data(), c.size, file),
              std::strlen(c.expected))
        << c.key << " " << c.size;
    EXPECT_STREQ(buffer.data(), c.expected);
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
  }
  // With size 0 there is no room even for the final zero, so nothing may be written.
  char untouched = 'X';
  EXPECT_EQ(profile::get_string("ConnectServer", "ServerName", "", &untouched, 0, file), 0u);
  EXPECT_EQ(untouched, 'X');
  EXPECT_EQ(profile::get_string("ConnectServer", "ServerName", "", nullptr, 10, file), 0u);
}

TEST_F(ProfileTest, NullKeyListsKeysAndNullSectionListsSectionsCutToTheBuffer) {
  scratch.write_file("Setting.ini", kSample);
  using namespace std::string_literals;
  // The s suffix keeps the embedded zeros; a plain literal would end at "ServerName". The list
  // leaves out the repeated port, the comments, the line without an equals sign and the keys of
  // the second [connectserver].
  const std::string keys = "ServerName\0PORT\0Quoted\0Single\0Lonely\0Mixed\0Empty\0Sp ace\0"s;
  const std::string sections = "ConnectServer\0ShowDlg\0"s + kWarning + '\0';
  struct Case {
    const char* section;
    std::size_t size;
    std::string expected;  // what the buffer holds up to and with the final zero
    std::size_t result;
  };
  // A list ends with an extra zero that the result does not count, so keys.size() + 1 bytes are
  // just enough. When the list is cut, size - 2 characters are kept and two zeros follow: with 13
  // bytes, "ServerName" and its zero make 11, and with 14 the "P" of PORT fits too. A size of 1
  // leaves room for a single zero.
  const Case cases[] = {
      {"connectserver", 100, keys + '\0', keys.size()},
      {"connectserver", keys.size() + 1, keys + '\0', keys.size()},
      {"connectserver", keys.size(), keys.substr(0, keys.size() - 2) + std::string(2, '\0'),
       keys.size() - 2},
      {"connectserver", 13, "ServerName\0\0\0"s, 11},
      {"connectserver", 14, "ServerName\0P\0\0"s, 12},
      {"connectserver", 2, std::string(2, '\0'), 0},
      {"connectserver", 1, std::string(1, '\0'), 0},
      {"Nowhere", 10, std::string(2, '\0'), 0},
      {nullptr, 100, sections + '\0', sections.size()},
      {nullptr, 10, "ConnectS" + std::string(2, '\0'), 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section ? c.section : "(null)") + " " + std::to_string(c.size));
    std::vector<char> buffer(c.size + 1, 'X');
    EXPECT_EQ(profile::get_string(c.section, nullptr, "ignored", buffer.data(), c.size, file),
              c.result);
    // Built with a length because the text contains zeros.
    EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected);
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
  }
}

// Reading stops at the first character that is not a digit, so "0x10" gives 0 and " -12abc" gives
// -12. Without a digit directly after the optional sign the default is returned, and that includes
// a key with an empty value. Numbers out of range are held at INT_MAX or INT_MIN.
TEST_F(ProfileTest, IntegersAreTheLeadingDigitsWithSign) {
  struct Case {
    const char* value;  // nullptr: no such key
    int expected;
  };
  const Case cases[] = {
      {"3001", 3001},
      {" -12abc", -12},
      {"+7", 7},
      {"\"42\"", 42},
      {"0x10", 0},
      {"abc", -1},
      {"", -1},
      {"-", -1},
      {"- 5", -1},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {nullptr, -1},
  };
  for (const auto& c : cases) {
    std::string content = "[S]\n";
    if (c.value) content += std::string("k=") + c.value + "\n";
    scratch.write_file("Setting.ini", content);
    EXPECT_EQ(profile::get_int("s", "K", -1, file), c.expected) << (c.value ? c.value : "(none)");
  }
}

// Replacing changes just the text after the equals sign and the blanks that follow it, so "X = 1"
// becomes "X = 9". A new key goes after the section's last line that is not blank, which keeps the
// empty line before [B] as a divider. Setting touches the first match, whereas deleting removes
// the key or section wherever it occurs.
TEST_F(ProfileTest, WritesChangeOnlyWhatTheyMust) {
  const std::string base =
      "; settings\n"
      "orphan=1\n"
      "[A]\n"
      "X = 1\n"
      "y=2\n"
      "; note\n"
      "\n"
      "[B]\n"
      "z=3\n";
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    // Null here, with a null value, deletes the whole section.
    const char* key;
    // Null deletes the key.
    const char* value;
    std::string after;
  };
  // Added lines take the line ending the file already uses, and an unfinished last line is ended
  // first. In "[A]\nx=1\r" the CR belongs to the value: adding a bare LF would turn that CR into
  // half of a line ending, so CR LF is added and "x=1\r" remains intact.
  const Case cases[] = {
      {"replace keeps spelling and spacing", base, "a", "x", "9",
       "; settings\norphan=1\n[A]\nX = 9\ny=2\n; note\n\n[B]\nz=3\n"},
      {"new key after the section's last line", base, "A", "New", "v w",
       "; settings\norphan=1\n[A]\nX = 1\ny=2\n; note\nNew=v w\n\n[B]\nz=3\n"},
      {"new section at the end", base, "C", "k", "v", base + "[C]\nk=v\n"},
      {"names are trimmed", base, " C ", " k ", "v", base + "[C]\nk=v\n"},
      {"a key before any section is not in a section", base, "B", "orphan", "5",
       "; settings\norphan=1\n[A]\nX = 1\ny=2\n; note\n\n[B]\nz=3\norphan=5\n"},
      {"delete key", base, "A", "X", nullptr,
       "; settings\norphan=1\n[A]\ny=2\n; note\n\n[B]\nz=3\n"},
      {"delete section", base, "a", nullptr, nullptr, "; settings\norphan=1\n[B]\nz=3\n"},
      {"delete missing key", base, "A", "nope", nullptr, base},
      {"delete missing section", base, "Nope", nullptr, nullptr, base},
      {"same value", base, "B", "z", "3", base},
      {"empty value", "[A]\nk=\n", "A", "k", "v", "[A]\nk=v\n"},
      {"to empty value", "[A]\nk = v\n", "A", "k", "", "[A]\nk = \n"},
      {"quotes written as given", "[A]\nk=1\n", "A", "k", "\"q\"", "[A]\nk=\"q\"\n"},
      {"no final line ending: new key", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"no final line ending: new section", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n[B]\ny=2\n"},
      {"no final line ending: replace", "[A]\nx=1", "A", "x", "2", "[A]\nx=2"},
      {"no final line ending after a CR: the CR stays in the value", "[A]\nx=1\r", "B", "y", "2",
       "[A]\nx=1\r\r\n[B]\ny=2\n"},
      {"no final line ending after a CR: new key", "[A]\nx=1\r", "A", "y", "2", "[A]\nx=1\r\r\ny=2\n"},
      {"empty section", "[A]\nx=1\n[E]\n", "e", "k", "v", "[A]\nx=1\n[E]\nk=v\n"},
      {"empty file", "", "A", "k", "v", "[A]\nk=v\n"},
      {"duplicate sections: the first is written", "[A]\nx=1\n[a]\nx=2\n", "A", "x", "5",
       "[A]\nx=5\n[a]\nx=2\n"},
      {"duplicate keys: the first is written", "[A]\nx=1\nX=2\n", "A", "x", "5", "[A]\nx=5\nX=2\n"},
      {"delete removes every occurrence of the key", "[A]\nx=1\nX=2\n[a]\nx=3\ny=4\n", "A", "x",
       nullptr, "[A]\n[a]\ny=4\n"},
      {"delete removes every occurrence of the section", "[A]\nx=1\n[B]\n[a]\nx=3\n", "A", nullptr,
       nullptr, "[B]\n"},
      {"CRLF kept for new lines", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"CRLF kept for a new section", "[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      {"CRLF kept when replacing", "[A]\r\nx=1\r\n[B]\r\n", "A", "x", "2", "[A]\r\nx=2\r\n[B]\r\n"},
      {"GBK names and values", "[" + kWarning + "]\n", kWarning.c_str(), kHint.c_str(),
       kWarning.c_str(), "[" + kWarning + "]\n" + kHint + "=" + kWarning + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch.write_file("Setting.ini", c.before);
    // Deleting something that is not there also counts as success.
    EXPECT_TRUE(profile::write_string(c.section, c.key, c.value, file));
    EXPECT_EQ(scratch.read_file("Setting.ini"), c.after);
  }
}

// A line break in a section, key or value would start a new line in the file. A key "k=j" with
// value "v" would read back as key "k" with value "j=v", and a key that begins with a bracket or,
// once trimmed, a semicolon would no longer be read as a key. A refused write must leave the file
// as it was.
TEST_F(ProfileTest, WritesThatWouldBreakTheFileAreRefused) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"A", "k", "two\nlines"}, {"A", "k", "cr\r"},      {"A\n[B]", "k", "v"}, {"A", "k\nj", "v"},
      {"A", "k=j", "v"},        {"A", "[k]", "v"},       {"A", " ;k", "v"},    {nullptr, "k", "v"},
      {nullptr, "k", nullptr},  {nullptr, nullptr, "v"},
  };
  const std::string before = "[A]\nk=1\n";
  for (const auto& c : cases) {
    scratch.write_file("Setting.ini", before);
    EXPECT_FALSE(profile::write_string(c.section, c.key, c.value, file))
        << (c.key ? c.key : "(null)");
    EXPECT_EQ(scratch.read_file("Setting.ini"), before);
  }
  // Nothing is named here, so there is nothing to change and the call succeeds, unlike a null
  // section with a key or a value.
  EXPECT_TRUE(profile::write_string(nullptr, nullptr, nullptr, file));
  EXPECT_FALSE(profile::write_string("A", "k", "v", scratch.file("no/such/folder/x.ini")));
  EXPECT_FALSE(profile::write_string("A", "k", "v", ""));
}

TEST_F(ProfileTest, CreatesAMissingFileButNotToRemoveFromIt) {
  EXPECT_TRUE(profile::write_string("A", "k", nullptr, file));
  EXPECT_TRUE(profile::write_string("A", nullptr, nullptr, file));
  struct stat st {};
  // A failing stat shows that the two removals above made no file.
  EXPECT_NE(stat(file.c_str(), &st), 0);

  EXPECT_TRUE(profile::write_string("ConnectServer", "ServerName", "127.0.0.1", file));
  EXPECT_TRUE(profile::write_string("ConnectServer", "PORT", "3001", file));
  EXPECT_EQ(scratch.read_file("Setting.ini"), "[ConnectServer]\nServerName=127.0.0.1\nPORT=3001\n");
  EXPECT_EQ(profile::get_int("connectserver", "port", 0, file), 3001);
}

TEST_F(ProfileTest, ReplacingTheFileKeepsItsMode) {
  scratch.write_file("Setting.ini", "[A]\nk=1\n");
  // The mode is set explicitly so that the result does not depend on the umask, and the write must
  // carry it over to the new contents.
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(profile::write_string("A", "k", "2", file));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Five writers put 15 keys each into one section. A writer working from an old copy of the file
// would drop keys that another had just added, so changes must exclude one another between threads
// and between processes alike.
TEST_F(ProfileTest, ConcurrentWritersFromThreadsAndProcessesLoseNothing) {
  constexpr int kPerWriter = 15;
  auto write_many = [&](const std::string& prefix) {
    for (int i = 0; i < kPerWriter; ++i)
      if (!profile::write_string("S", (prefix + std::to_string(i)).c_str(),
                                 std::to_string(i).c_str(), file))
        return false;
    return true;
  };
  // The processes are started before the threads, because a fork copies only the calling thread
  // and a lock held by another would stay locked in the child.
  std::vector<pid_t> children;
  for (const char* prefix : {"p1-", "p2-"})
    children.push_back(testsupport::start_child([&] { return write_many(prefix); }));
  // Uses char because vector<bool> packs its elements into shared bytes, and threads writing
  // neighbouring ones would race.
  std::vector<char> ok(3, 0);
  std::vector<std::thread> threads;
  const char* const thread_prefixes[] = {"t0-", "t1-", "t2-"};
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] { ok[t] = write_many(thread_prefixes[t]); });
  for (auto& thread : threads) thread.join();
  // Memory is not shared with the children, so their outcome is taken from the process instead of
  // from ok.
  for (const pid_t pid : children) EXPECT_TRUE(testsupport::child_succeeded(pid));
  EXPECT_EQ(ok, std::vector<char>(3, 1));
  // The default of -1 is never written, so a lost key cannot pass for a stored number.
  for (const char* prefix : {"p1-", "p2-", "t0-", "t1-", "t2-"})
    for (int i = 0; i < kPerWriter; ++i)
      EXPECT_EQ(profile::get_int("S", prefix + std::to_string(i), -1, file), i) << prefix << i;
}

}  // namespace
