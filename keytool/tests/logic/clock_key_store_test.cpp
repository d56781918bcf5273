/*
 * Checks how the clock key store keeps read and write passwords, with their change dates, in
 * SQLite rows found by a key's short ID. The fixture prepares a database in a scratch folder and
 * opens it before a test body runs. Results are read back through Find, or by direct query where
 * the stored column itself matters.
 */
#include "keytool/clock_key_store.h"

#include <gtest/gtest.h>

#include "keytool/key_database.h"
#include "keytool/sqlite_db.h"
#include "testsupport/scratch_dir.h"

namespace keytool {
namespace {

class ClockKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(PrepareKeyTimerDatabase(dir.file(kKeyTimerDbName), error)) << error;
    ASSERT_TRUE(db.Open(dir.file(kKeyTimerDbName)));
  }
  std::string Column(const char* column, std::int64_t id) {
    auto query = db.Prepare((std::string("SELECT \"") + column + "\" FROM SetKeyTimer_tb WHERE \"加密锁短ID\" = ?1").c_str());
    return query && query->Bind(1, id) && query->Step() ? query->Text(0) : "<none>";
  }

  testsupport::ScratchDir dir;
  SqliteDb db;
  // Built from db, so it has to be declared after it.
  ClockKeyStore store{db};
};

TEST_F(ClockKeys, AFirstChangeMakesARowWithTheFactoryValueForTheOtherPassword) {
  EXPECT_FALSE(store.Find(77).has_value());
  ASSERT_TRUE(store.StoreReadPassword(77, "11111111", "22222222", "2026-12-17 06:16:07"));
  auto row = store.Find(77);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->read1, "11111111");
  EXPECT_EQ(row->read2, "22222222");
  EXPECT_EQ(row->write1, "5A3C9E17");
  EXPECT_EQ(row->write2, "5A3C9E17");
  EXPECT_EQ(Column("读密码修改日期", 77), "2026-12-17 06:16:07");
  // The write date stays empty until the write password itself is changed.
  EXPECT_EQ(Column("写密码修改日期", 77), "");

  ASSERT_TRUE(store.StoreWritePassword(77, "33333333", "44444444", "2026-12-18 07:00:00"));
  row = store.Find(77);
  EXPECT_EQ(row->read1, "11111111");
  EXPECT_EQ(row->write2, "44444444");
  EXPECT_EQ(Column("写密码修改日期", 77), "2026-12-18 07:00:00");

  ASSERT_TRUE(store.StoreWritePassword(88, "55555555", "66666666", "now"));
  EXPECT_EQ(store.Find(88)->read1, "5A3C9E17");
  auto count = db.Prepare("SELECT count(*) FROM SetKeyTimer_tb");
  ASSERT_TRUE(count && count->Step());
  EXPECT_EQ(count->Int(0), 2);
}

TEST_F(ClockKeys, ShortIdsAboveTheSignedRangeAreKeptUnsigned) {
  for (std::uint32_t id : {0x80000000u, 0xFFFFFFFFu}) {
    ASSERT_TRUE(store.StoreReadPassword(id, "AAAAAAAA", "BBBBBBBB", "now"));
    // 0x80000000 has to read 2147483648 here; as a signed 32-bit number it would be negative.
    EXPECT_EQ(Column("加密锁短ID", id), std::to_string(id));
    EXPECT_EQ(store.Find(id)->read1, "AAAAAAAA");
  }
  // An ID cut off at the signed maximum would be found here.
  EXPECT_FALSE(store.Find(0x7FFFFFFF).has_value());
}

TEST_F(ClockKeys, AStoreThatFailsSaysSo) {
  ASSERT_TRUE(db.Execute("DROP TABLE SetKeyTimer_tb"));
  bool failed = false;
  EXPECT_FALSE(store.Find(1, &failed).has_value());
  EXPECT_TRUE(failed);
  EXPECT_FALSE(store.StoreReadPassword(1, "11111111", "22222222", "now"));
}

}  // namespace
}  // namespace keytool
