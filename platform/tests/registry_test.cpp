/*
 * Exercises a registry kept as one file per hive in a folder named by an environment variable:
 * nested keys, typed values, persistence between processes, concurrent writers and batches. The
 * fixture points that variable into a scratch folder, so a test starts with empty hives and leaves
 * the user's own store alone. Outside a batch a change is in the hive file when the call returns;
 * inside one it is visible to the batch's thread and reaches the file when the outermost batch
 * ends. Several tests therefore look past the interface at file contents, modes and the number of
 * times a hive file is replaced.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/replacement_count.h"
#include "testsupport/scratch_dir.h"

namespace {

using platform::registry::Binary;
using platform::registry::Hive;
using platform::registry::Value;
namespace reg = platform::registry;

class RegistryTest : public ::testing::Test {
 protected:
  // Must come before dir, whose initial value is a path in this folder. Destruction runs in
  // reverse, so dir goes while the folder still exists.
  testsupport::ScratchDir scratch;
  // A folder that does not exist yet: the store creates it.
  testsupport::ScopedEnv dir{"QORV_REGISTRY_DIR", scratch.file("store")};

  std::string hive_file(const char* name) const { return scratch.file("store/") + name; }
};

// A key under "Odd" named after `text` ("\" separates key levels, so it becomes "/").
std::string odd_key(std::string text) {
  // Changes the function's own copy, so the caller's text keeps its backslashes: "back\slash" is
  // stored under the key "Odd\back/slash" but still serves unchanged as value name and value.
  for (auto& ch : text)
    if (ch == '\\') ch = '/';
  return "Odd\\" + text;
}

TEST_F(RegistryTest, KeysAreCreatedFoundAndDeletedWithParentsAndChildren) {
  enum class Op { Create, Exists, Delete };
  struct Step {
    Op op;
    Hive hive;
    const char* key;
    bool expected;
  };
  // The steps run in order on one store, and later ones rely on what earlier ones left. Creating a
  // key makes its missing parents; deleting it takes its subkeys along but leaves the parents.
  // Creating an existing key succeeds, whereas deleting a missing one fails. A backslash at the
  // end is ignored, but an empty level at the start or in the middle makes creation fail, and no
  // "a" is left behind.
  const Step steps[] = {
      {Op::Exists, Hive::CurrentUser, "Software", false},
      {Op::Create, Hive::CurrentUser, "Software\\Belmar\\WarningHint", true},
      {Op::Exists, Hive::CurrentUser, "Software", true},
      {Op::Exists, Hive::CurrentUser, "Software\\Belmar", true},
      {Op::Exists, Hive::CurrentUser, "SOFTWARE\\belmar\\warningHINT", true},
      {Op::Exists, Hive::CurrentUser, "Software\\Belmar\\", true},
      {Op::Exists, Hive::LocalMachine, "Software", false},
      {Op::Exists, Hive::ClassesRoot, "Software", false},
      {Op::Create, Hive::CurrentUser, "software\\belmar", true},  // already there
      {Op::Delete, Hive::CurrentUser, "software\\BELMAR", true},
      {Op::Exists, Hive::CurrentUser, "Software\\Belmar\\WarningHint", false},
      {Op::Exists, Hive::CurrentUser, "Software\\Belmar", false},
      {Op::Exists, Hive::CurrentUser, "Software", true},
      {Op::Delete, Hive::CurrentUser, "Software\\Belmar", false},  // missing
      {Op::Delete, Hive::CurrentUser, "Nowhere\\At\\All", false},
      {Op::Delete, Hive::CurrentUser, "", false},  // the root stays
      {Op::Exists, Hive::CurrentUser, "", true},
      {Op::Create, Hive::CurrentUser, "a\\\\b", false},  // empty level
      {Op::Create, Hive::CurrentUser, "\\a", false},
      {Op::Exists, Hive::CurrentUser, "a", false},
      {Op::Create, Hive::LocalMachine, "SYSTEM\\ControlSet001", true},
      {Op::Exists, Hive::LocalMachine, "system\\controlset001", true},
      {Op::Exists, Hive::CurrentUser, "SYSTEM", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    switch (step.op) {
      case Op::Create:
        EXPECT_EQ(reg::create_key(step.hive, step.key), step.expected);
        break;
      case Op::Exists:
        EXPECT_EQ(reg::key_exists(step.hive, step.key), step.expected);
        break;
      case Op::Delete:
        EXPECT_EQ(reg::delete_key(step.hive, step.key), step.expected);
        break;
    }
  }
}

TEST_F(RegistryTest, SubkeysKeepCreationOrderAndTheirFirstSpelling) {
  // Names three distinct subkeys of K. "K\alpha\Deep" goes below the existing Alpha and "K\Zeta"
  // finds zeta, so neither adds an entry or changes a spelling.
  for (const char* key : {"K\\zeta", "K\\Alpha", "k\\MID", "K\\alpha\\Deep", "K\\Zeta"})
    ASSERT_TRUE(reg::create_key(Hive::CurrentUser, key)) << key;
  EXPECT_EQ(reg::subkeys(Hive::CurrentUser, "k"),
            (std::vector<std::string>{"zeta", "Alpha", "MID"}));
  EXPECT_EQ(reg::subkeys(Hive::CurrentUser, ""), (std::vector<std::string>{"K"}));
  // A key without subkeys gives an empty list, and a missing key gives no list at all.
  EXPECT_EQ(reg::subkeys(Hive::CurrentUser, "k\\mid"), std::vector<std::string>{});
  EXPECT_EQ(reg::subkeys(Hive::CurrentUser, "k\\missing"), std::nullopt);

  // Deleting a key forgets its place and spelling, so the one made again comes last, as "alpha".
  ASSERT_TRUE(reg::delete_key(Hive::CurrentUser, "K\\ALPHA"));
  ASSERT_TRUE(reg::create_key(Hive::CurrentUser, "K\\alpha"));
  EXPECT_EQ(reg::subkeys(Hive::CurrentUser, "K"),
            (std::vector<std::string>{"zeta", "MID", "alpha"}));
}

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripWithNamesWithoutCase) {
  struct Case {
    const char* name;
    const char* lookup;
    Value value;
  };
  // The empty name is the key's default value. The blob includes a zero and a line feed, the
  // largest number must not turn negative, and an empty string or empty binary must come back as a
  // value of its type, not as a missing one.
  const Case cases[] = {
      {"", "", Value{std::string("default value")}},
      {"Port", "PORT", Value{std::uint32_t{3001}}},
      {"Zero", "zero", Value{std::uint32_t{0}}},
      {"Max", "max", Value{std::uint32_t{0xFFFFFFFFu}}},
      {"Hint", "hint", Value{std::string("\xBE\xAF\xB8\xE6")}},  // GBK bytes kept as they are
      {"Empty", "EMPTY", Value{std::string()}},
      {"Blob", "blob", Value{Binary{0x00, 0x01, 0x0A, 0x7F, 0x80, 0xFF}}},
      {"NoBytes", "nobytes", Value{Binary{}}},
  };
  // Writes the whole table before anything is read, so that a value overwriting another under a
  // different name would show up below.
  for (const auto& c : cases)
    ASSERT_TRUE(reg::set_value(Hive::CurrentUser, "Values\\Here", c.name, c.value)) << c.name;
  for (const auto& c : cases)
    EXPECT_EQ(reg::get_value(Hive::CurrentUser, "values\\here", c.lookup), c.value) << c.name;

  // A missing name, a missing key and the same path in another hive give the same empty result.
  EXPECT_EQ(reg::get_value(Hive::CurrentUser, "Values\\Here", "Missing"), std::nullopt);
  EXPECT_EQ(reg::get_value(Hive::CurrentUser, "Values\\Nowhere", ""), std::nullopt);
  EXPECT_EQ(reg::get_value(Hive::LocalMachine, "Values\\Here", "Port"), std::nullopt);
}

TEST_F(RegistryTest, SettingAValueCreatesItsKeyAndReplacesValueAndType) {
  ASSERT_TRUE(
      reg::set_value(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", "", Value{std::string("a")}));
  EXPECT_TRUE(reg::key_exists(Hive::ClassesRoot, "clsid\\{x}"));
  // Spelled differently and given another type, this must replace the string above. The single
  // entry in the subkey list at the end shows that no second key was made beside the first.
  ASSERT_TRUE(
      reg::set_value(Hive::ClassesRoot, "clsid\\{x}\\inprocserver32", "", Value{std::uint32_t{7}}));
  EXPECT_EQ(reg::get_value(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", ""),
            Value{std::uint32_t{7}});
  EXPECT_EQ(reg::subkeys(Hive::ClassesRoot, "CLSID"), std::vector<std::string>{"{X}"});
}

TEST_F(RegistryTest, DeletingValues) {
  ASSERT_TRUE(reg::set_value(Hive::CurrentUser, "K", "Name", Value{std::string("v")}));
  // This unnamed value must outlive the deletion of its neighbour, and the key must stay as well.
  ASSERT_TRUE(reg::set_value(Hive::CurrentUser, "K", "", Value{std::string("d")}));
  EXPECT_TRUE(reg::delete_value(Hive::CurrentUser, "k", "NAME"));
  EXPECT_FALSE(reg::delete_value(Hive::CurrentUser, "k", "NAME"));
  EXPECT_FALSE(reg::delete_value(Hive::CurrentUser, "Missing", "Name"));
  EXPECT_EQ(reg::get_value(Hive::CurrentUser, "K", "Name"), std::nullopt);
  EXPECT_EQ(reg::get_value(Hive::CurrentUser, "K", ""), Value{std::string("d")});
  EXPECT_TRUE(reg::key_exists(Hive::CurrentUser, "K"));
}

TEST_F(RegistryTest, OddNamesAndTextsSurviveTheFile) {
  // These texts contain bytes that a line-based file could take for a line end, a field separator
  // or an escape. "\x41" spelled out with a backslash must come back as four characters, not as
  // "A". The text with a zero byte is given its length, because the constructor would otherwise
  // stop at the zero.
  const std::string odd[] = {
      "a=b",         "line\nbreak",         "cr\rlf\r\n", "tab\there",
      "back\\slash", "\\x41 not an escape", "trailing\\", std::string("nul\0byte", 8),
      "\x01\x7F",    "\xCC\xE1\xCA\xBE",    " spaced ",   "key\tstring\tx",
  };
  for (const auto& text : odd)
    ASSERT_TRUE(reg::set_value(Hive::CurrentUser, odd_key(text), text, Value{text})) << text;
  // A second process reads back what the first one wrote.
  EXPECT_TRUE(testsupport::child_succeeded(testsupport::start_child([&] {
    for (const auto& text : odd)
      if (reg::get_value(Hive::CurrentUser, odd_key(text), text) != Value{text}) return false;
    // The count shows that no two of the names were merged into one key. The list can be
    // dereferenced because the loop above has already found values below "Odd".
    return reg::subkeys(Hive::CurrentUser, "Odd")->size() == std::size(odd);
  })));
}

TEST_F(RegistryTest, ChangesPersistAcrossProcessesInOwnerOnlyFiles) {
  // The child makes the changes, so this process can learn of them only through the hive file.
  ASSERT_TRUE(testsupport::child_succeeded(testsupport::start_child([] {
    return reg::set_value(Hive::LocalMachine, "Software\\Tool", "Port",
                          Value{std::uint32_t{3002}}) &&
           reg::create_key(Hive::LocalMachine, "Software\\Tool\\Sub");
  })));
  EXPECT_EQ(reg::get_value(Hive::LocalMachine, "SOFTWARE\\TOOL", "port"),
            Value{std::uint32_t{3002}});
  EXPECT_EQ(reg::subkeys(Hive::LocalMachine, "Software\\Tool"), std::vector<std::string>{"Sub"});

  struct stat st {};
  ASSERT_EQ(stat(hive_file("HKLM.hive").c_str(), &st), 0);
  // Only the owner may read or write the hive, and only the owner may enter the folder checked
  // next.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(scratch.file("store").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_NE(stat(hive_file("HKCU.hive").c_str(), &st), 0);  // untouched hives have no file
}

// All writers add to the same key of the same hive, so an update based on a stale copy would lose
// values that another thread or process had stored.
TEST_F(RegistryTest, ConcurrentWritersFromThreadsAndProcessesLoseNothing) {
  constexpr int kPerWriter = 15;
  // Stops at the first failed write. The prefixes keep the writers' names apart, so a missing
  // value can be traced to its writer.
  auto write_many = [](const std::string& prefix) {
    for (int i = 0; i < kPerWriter; ++i)
      if (!reg::set_value(Hive::CurrentUser, "Shared", prefix + std::to_string(i),
                          Value{std::uint32_t(i)}))
        return false;
    return true;
  };
  // Forked while this test has started no threads yet, so the children cannot inherit a lock that
  // one of those threads holds.
  std::vector<pid_t> children;
  for (const char* prefix : {"p1-", "p2-"})
    children.push_back(testsupport::start_child([&] { return write_many(prefix); }));
  std::vector<std::thread> threads;
  // One char per thread gives separate memory to write to, which the packed bits of vector<bool>
  // would not.
  std::vector<char> ok(3, 0);
  const char* const thread_prefixes[] = {"t0-", "t1-", "t2-"};
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] { ok[t] = write_many(thread_prefixes[t]); });
  for (auto& thread : threads) thread.join();
  for (const pid_t pid : children) EXPECT_TRUE(testsupport::child_succeeded(pid));
  EXPECT_EQ(ok, std::vector<char>(3, 1));
  for (const char* prefix : {"p1-", "p2-", "t0-", "t1-", "t2-"})
    for (int i = 0; i < kPerWriter; ++i)
      EXPECT_EQ(reg::get_value(Hive::CurrentUser, "Shared", prefix + std::to_string(i)),
                Value{std::uint32_t(i)})
          << prefix << i;
}

// Reading treats the damaged hive as having no keys, but a change must fail: saving a hive that
// started out empty would wipe out whatever the file still holds.
TEST_F(RegistryTest, AnUnreadableHiveIsNeitherReadNorOverwritten) {
  // Also creates the store folder, which the write of the garbage below needs.
  ASSERT_TRUE(reg::create_key(Hive::CurrentUser, "Kept"));
  // The second line resembles a key entry, yet the wrong first line must rule out the whole file.
  const std::string garbage = "not a hive\nkey\tKept\n";
  scratch.write_file("store/HKCU.hive", garbage);
  EXPECT_FALSE(reg::key_exists(Hive::CurrentUser, "Kept"));
  EXPECT_FALSE(reg::set_value(Hive::CurrentUser, "Kept", "x", Value{std::uint32_t{1}}));
  EXPECT_FALSE(reg::create_key(Hive::CurrentUser, "Other"));
  EXPECT_EQ(scratch.read_file("store/HKCU.hive"), garbage);
  EXPECT_TRUE(reg::create_key(Hive::LocalMachine, "Other"));  // other hives are unaffected
}

TEST_F(RegistryTest, ChangesThatLeaveAHiveAsItWasDoNotRewriteIt) {
  ASSERT_TRUE(
      reg::set_value(Hive::CurrentUser, "Tool\\Settings", "Port", Value{std::uint32_t{3002}}));
  ASSERT_TRUE(reg::set_value(Hive::CurrentUser, "Tool\\Settings", "Name", Value{std::string("x")}));
  const std::string before = scratch.read_file("store/HKCU.hive");
  // Counting starts after the setup writes, so the count is zero at this point.
  testsupport::ReplacementCount writes(scratch.file("store"), "HKCU.hive");
  // Other spellings of the key and value name lead to the same entry, and an equal value leaves
  // nothing to write.
  EXPECT_TRUE(
      reg::set_value(Hive::CurrentUser, "tool\\settings", "PORT", Value{std::uint32_t{3002}}));
  EXPECT_TRUE(reg::create_key(Hive::CurrentUser, "Tool\\Settings"));
  EXPECT_FALSE(reg::delete_value(Hive::CurrentUser, "Tool\\Settings", "Missing"));
  {
    // Written afresh within a batch: removed and made again as it was.
    reg::Batch batch;
    EXPECT_TRUE(reg::delete_key(Hive::CurrentUser, "Tool\\Settings"));
    EXPECT_FALSE(reg::key_exists(Hive::CurrentUser, "Tool\\Settings"));
    // Port is set before Name, as in the setup, because values made in another order might not
    // give the same hive.
    EXPECT_TRUE(
        reg::set_value(Hive::CurrentUser, "Tool\\Settings", "Port", Value{std::uint32_t{3002}}));
    EXPECT_TRUE(
        reg::set_value(Hive::CurrentUser, "Tool\\Settings", "Name", Value{std::string("x")}));
    EXPECT_TRUE(batch.commit());
  }
  // Both checks are needed: a rewrite with identical bytes would go unnoticed by comparing the
  // contents alone.
  EXPECT_EQ(writes.count(), 0);
  EXPECT_EQ(scratch.read_file("store/HKCU.hive"), before);
  // A value that does change is written, once.
  EXPECT_TRUE(
      reg::set_value(Hive::CurrentUser, "Tool\\Settings", "Port", Value{std::string("3002")}));
  // The digits are the same, but the number became a string, and a change of type is a change.
  EXPECT_EQ(writes.count(), 1);
}

// The setup writes come before the counters, so the counts cover the batch and what follows it. No
// commit is called here; leaving the scope must write the changes.
TEST_F(RegistryTest, ABatchWritesEachChangedHiveOnceAtItsEnd) {
  ASSERT_TRUE(reg::create_key(Hive::ClassesRoot, "Old\\Gone"));
  ASSERT_TRUE(reg::create_key(Hive::LocalMachine, "Untouched"));
  testsupport::ReplacementCount classes_root(scratch.file("store"), "HKCR.hive");
  testsupport::ReplacementCount local_machine(scratch.file("store"), "HKLM.hive");
  testsupport::ReplacementCount current_user(scratch.file("store"), "HKCU.hive");
  {
    reg::Batch batch;
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(reg::set_value(Hive::ClassesRoot, "New\\" + std::to_string(i), "",
                                 Value{std::uint32_t(i)}));
    ASSERT_TRUE(reg::delete_key(Hive::ClassesRoot, "Old\\Gone"));
    ASSERT_TRUE(reg::set_value(Hive::CurrentUser, "Hint", "Shown", Value{std::uint32_t{1}}));
    {
      // Its end must not write anything, which the zero count further down confirms.
      reg::Batch inner;  // adds to the outer batch
      ASSERT_TRUE(reg::create_key(Hive::ClassesRoot, "Inner"));
    }
    // The key already exists, so this hive stays unchanged and its file must not be replaced when
    // the batch ends.
    EXPECT_TRUE(reg::create_key(Hive::LocalMachine, "Untouched"));
    // This thread sees the changes; the files and other threads do not yet.
    EXPECT_EQ(reg::subkeys(Hive::ClassesRoot, ""),
              (std::vector<std::string>{"Old", "New", "Inner"}));
    EXPECT_EQ(reg::get_value(Hive::ClassesRoot, "New\\9", ""), Value{std::uint32_t{9}});
    EXPECT_FALSE(reg::key_exists(Hive::ClassesRoot, "Old\\Gone"));
    EXPECT_EQ(classes_root.count() + current_user.count(), 0);
    // Written in the other thread and read after the join, which makes the access orderly.
    bool others_see_the_old_hive = false, change_elsewhere = false;
    // A batch belongs to the thread that opened it, so a new thread works directly on the files.
    // Joining it here puts its write before the batch's, and the join could not return if the open
    // batch kept other threads from changing the hive.
    std::thread([&] {
      others_see_the_old_hive = reg::key_exists(Hive::ClassesRoot, "Old\\Gone") &&
                                !reg::key_exists(Hive::ClassesRoot, "New");
      // Meanwhile the hive changes elsewhere: that change is kept.
      change_elsewhere = reg::create_key(Hive::ClassesRoot, "Elsewhere");
    }).join();
    EXPECT_TRUE(others_see_the_old_hive);
    ASSERT_TRUE(change_elsewhere);
  }
  EXPECT_EQ(classes_root.count(), 2);  // the other thread's write and the batch's
  EXPECT_EQ(current_user.count(), 1);
  EXPECT_EQ(local_machine.count(), 0);
  // The batch's changes are applied to the hive as it stands when the batch ends. Elsewhere was
  // already on file by then, so it comes ahead of New and Inner, although this thread made those
  // two earlier.
  EXPECT_EQ(reg::subkeys(Hive::ClassesRoot, ""),
            (std::vector<std::string>{"Old", "Elsewhere", "New", "Inner"}));
  EXPECT_EQ(reg::subkeys(Hive::ClassesRoot, "New")->size(), 10u);
  EXPECT_FALSE(reg::key_exists(Hive::ClassesRoot, "Old\\Gone"));
  EXPECT_EQ(reg::get_value(Hive::CurrentUser, "Hint", "Shown"), Value{std::uint32_t{1}});
  // After the batch, changes are written at once again.
  ASSERT_TRUE(reg::create_key(Hive::ClassesRoot, "After"));
  EXPECT_EQ(classes_root.count(), 3);
}

// Needs no fixture, as it sets the variables itself. The registry variable is used as it is; after
// it come XDG_CONFIG_HOME and then ".config" below HOME, both with "qorv-registry" added.
TEST(RegistryStoreDir, FollowsTheEnvironment) {
  struct Case {
    const char* registry_dir;
    const char* xdg_config_home;
    const char* home;
    const char* expected;
  };
  // An empty variable counts as not set, and a relative XDG_CONFIG_HOME is passed over, so
  // "relative/cfg" leads to the folder below HOME.
  const Case cases[] = {
      {"/tmp/reg", "/cfg", "/home/u", "/tmp/reg"},
      {"", "/cfg", "/home/u", "/cfg/qorv-registry"},
      {"", "relative/cfg", "/home/u", "/home/u/.config/qorv-registry"},
      {"", "", "/home/u", "/home/u/.config/qorv-registry"},
  };
  for (const auto& c : cases) {
    // All three variables are set for each case, so the environment of whoever runs the test
    // cannot affect the result.
    testsupport::ScopedEnv registry_dir("QORV_REGISTRY_DIR", c.registry_dir);
    testsupport::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg_config_home);
    testsupport::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(reg::store_dir(), c.expected);
  }
}

}  // namespace
