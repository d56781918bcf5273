/*
 * Exercises CustomKeyStore on a real SQLite file in a scratch folder. PrepareCustomKeyDatabase has
 * to create the file first, as Open accepts only an existing database of the right kind. After
 * that, keys are appended, found, replaced and removed by their whole name, and Names() shows
 * their order. The tests also hold the store to its file rules: owner-only permissions for
 * database and backup, and old keys kept when a replace fails.
 */
#include "keytool/custom_key_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "keytool/key_database.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

// The mask drops the file type bits and leaves the permissions. If stat fails, the test is marked
// as failed and the result is 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

class CustomKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(PrepareCustomKeyDatabase(path, error)) << error;
    ASSERT_TRUE(store.Open(path)) << store.LastError();
  }
  // Declared first and so destroyed last: the store goes before the folder that holds its file.
  testsupport::ScratchDir dir;
  std::string path = dir.file(kCustomKeyDbName);
  CustomKeyStore store;
};

TEST_F(CustomKeys, DatabaseFileIsOwnerOnly) { EXPECT_EQ(ModeOf(path), 0600u); }

TEST_F(CustomKeys, AppendsAndFindsByTheWholeName) {
  ASSERT_TRUE(store.Append({"alpha", "0123ABCD", "89ABCDEF"}));
  ASSERT_TRUE(store.Append({"beta", "11111111", "22222222"}));
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"alpha", "beta"}));
  const auto found = store.Find("beta");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->code1, "11111111");
  EXPECT_EQ(found->code2, "22222222");
  // The start of a name and an empty name find nothing; there is no partial match.
  EXPECT_FALSE(store.Find("alph").has_value());
  EXPECT_FALSE(store.Find("").has_value());
}

TEST_F(CustomKeys, NamesAreDataNeverSql) {
  // The quote would end a text literal if the name were pasted into a statement, and the rest
  // would drop the table. Names() at the end shows that the table is still there.
  const std::string hostile = "x'); DROP TABLE key_tb; --";
  ASSERT_TRUE(store.Append({hostile, "0123ABCD", "89ABCDEF"}));
  EXPECT_TRUE(store.Find(hostile).has_value());
  EXPECT_TRUE(store.Remove(hostile));
  EXPECT_TRUE(store.Names().has_value());
}

TEST_F(CustomKeys, ReplaceMovesTheKeyToTheEndWithItsNewCodes) {
  ASSERT_TRUE(store.Append({"alpha", "0123ABCD", "89ABCDEF"}));
  ASSERT_TRUE(store.Append({"beta", "11111111", "22222222"}));
  ASSERT_TRUE(store.Replace({"alpha", "AAAAAAAA", "BBBBBBBB"}));
  // A replaced key does not keep its place: alpha, beta becomes beta, alpha.
  EXPECT_EQ(store.Names(), (std::vector<std::string>{"beta", "alpha"}));
  EXPECT_EQ(store.Find("alpha")->code1, "AAAAAAAA");
}

TEST_F(CustomKeys, AFailedReplaceKeepsTheOldKey) {
  ASSERT_TRUE(store.Append({"alpha", "0123ABCD", "89ABCDEF"}));
  // Another connection holds the write lock: the replace cannot even begin.
  store.SetBusyTimeout(std::chrono::milliseconds(10));
  SqliteDb other;
  ASSERT_TRUE(other.Open(path));
  // The short timeout set above keeps the replace from waiting long for this lock before it gives
  // up.
  ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
  EXPECT_FALSE(store.Replace({"alpha", "AAAAAAAA", "BBBBBBBB"}));
  // The lock has to go before the store is read again, since an exclusive lock can shut out
  // readers too.
  ASSERT_TRUE(other.Execute("ROLLBACK"));
  EXPECT_EQ(store.Find("alpha")->code1, "0123ABCD");
  // Replacing a name that is not there fails and must not add it, as the list below shows.
  EXPECT_FALSE(store.Replace({"nobody", "AAAAAAAA", "BBBBBBBB"}));
  EXPECT_EQ(store.Names(), std::vector<std::string>{"alpha"});
}

TEST_F(CustomKeys, RemoveDeletesOneRow) {
  ASSERT_TRUE(store.Append({"alpha", "0123ABCD", "89ABCDEF"}));
  EXPECT_TRUE(store.Remove("alpha"));
  // The row is gone, so a second removal reports false instead of passing as done.
  EXPECT_FALSE(store.Remove("alpha"));
  EXPECT_EQ(store.Names(), std::vector<std::string>{});
}

TEST_F(CustomKeys, BackupIsACompleteOwnerOnlyCopy) {
  ASSERT_TRUE(store.Append({"alpha", "0123ABCD", "89ABCDEF"}));
  const std::string backup = dir.file("copy.mdb");
  // The target already exists with other content and wider permissions; the backup must replace
  // the content and narrow the mode to 0600.
  dir.write_file("copy.mdb", "old");
  ::chmod(backup.c_str(), 0644);
  ASSERT_TRUE(store.BackupTo(backup)) << store.LastError();
  EXPECT_EQ(ModeOf(backup), 0600u);
  CustomKeyStore copy;
  ASSERT_TRUE(copy.Open(backup));
  EXPECT_EQ(copy.Find("alpha")->code2, "89ABCDEF");
}

TEST(CustomKeyDatabase, OpenRefusesMissingFilesAndForeignDatabases) {
  testsupport::ScratchDir dir;
  CustomKeyStore store;
  EXPECT_FALSE(store.Open(dir.file("none.mdb")));
  // SQLite creates a missing file by default, so a refused open must also be seen to leave no new
  // file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.mdb")));
  std::string error;
  // A proper SQLite database, but with another purpose: being readable is not enough for Open.
  ASSERT_TRUE(PrepareKeyTimerDatabase(dir.file(kKeyTimerDbName), error));
  EXPECT_FALSE(store.Open(dir.file(kKeyTimerDbName)));
}

TEST(CustomKeyDatabase, PrepareKeepsAnExistingDatabase) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file(kCustomKeyDbName);
  std::string error;
  ASSERT_TRUE(PrepareCustomKeyDatabase(path, error));
  {
    // The block ends this store before the database is prepared a second time.
    CustomKeyStore store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_TRUE(store.Append({"kept", "0123ABCD", "89ABCDEF"}));
  }
  ASSERT_TRUE(PrepareCustomKeyDatabase(path, error));
  CustomKeyStore store;
  ASSERT_TRUE(store.Open(path));
  EXPECT_TRUE(store.Find("kept").has_value());
}

}  // namespace
}  // namespace keytool
