/*
 * Loads the server library, has it register and unregister itself, and compares the resulting
 * registry entries with the expected ones. The tests read the classes root directly, and one also
 * creates objects through the COM runtime. Others plant foreign or stale entries first, to see
 * what registration replaces and what it must leave. The number of times the store file is
 * replaced is checked too.
 */
#include <gtest/gtest.h>

#include <variant>

#include "belmar_2/identifiers.h"
#include "client_test_support.h"
#include "platform/registry.h"
#include "testsupport/replacement_count.h"

namespace {

using namespace client;
namespace registry = platform::registry;
using belmar_2::CLSID_soft_enc_2;
using belmar_2::CLSID_soft_enc_21;

constexpr registry::Hive kRoot = registry::Hive::ClassesRoot;

// An empty name reads the key's default value. Missing and non-string values come back as marker
// texts, so a comparison fails with a readable message instead of an exception.
std::string string_value(const std::string& key, const std::string& name = "") {
  const auto value = registry::get_value(kRoot, key, name);
  if (!value) return "<missing>";
  const auto* text = std::get_if<std::string>(&*value);
  return text != nullptr ? *text : "<not a string>";
}

class RegistrationTest : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test calls into a library that
  // did not load.
  void SetUp() override { ASSERT_TRUE(server.loaded()); }

  std::string clsid_key(const CLSID& clsid) { return "CLSID\\" + to_string(clsid); }

  // Declared before the server, so it is constructed first and destroyed last, and outlasts the
  // loaded library.
  ScratchRegistry store;
  ServerLibrary server{BELMAR_2_LIBRARY};
  const std::string path = real_path(BELMAR_2_LIBRARY);
};

TEST_F(RegistrationTest, WritesTheEntriesOfBothClasses) {
  ASSERT_EQ(server.register_server(), S_OK);
  struct Class {
    const CLSID& clsid;
    std::string name;
    std::string bitmap;
  } classes[] = {{CLSID_soft_enc_2, "soft_enc_2", "101"},
                 {CLSID_soft_enc_21, "soft_enc_21", "103"}};
  const std::string libid = to_string(belmar_2::LIBID_BELMAR_2Lib);
  for (const Class& c : classes) {
    SCOPED_TRACE(c.name);
    const std::string key = clsid_key(c.clsid);
    // For the first class this gives "Belmar_2.soft_enc_2.1", and the independent name is the same
    // without ".1". CurVer leads from the independent name to the versioned one.
    const std::string prog_id = "Belmar_2." + c.name + ".1";
    const std::string independent = "Belmar_2." + c.name;
    const std::pair<std::string, std::string> entries[] = {
        {prog_id, c.name + " Class"},        {prog_id + "\\CLSID", to_string(c.clsid)},
        {independent, c.name + " Class"},    {independent + "\\CLSID", to_string(c.clsid)},
        {independent + "\\CurVer", prog_id}, {key, c.name + " Class"},
        {key + "\\ProgID", prog_id},         {key + "\\VersionIndependentProgID", independent},
        {key + "\\InprocServer32", path},    {key + "\\ToolboxBitmap32", path + ", " + c.bitmap},
        {key + "\\MiscStatus", "0"},         {key + "\\MiscStatus\\1", "132497"},
        {key + "\\TypeLib", libid},          {key + "\\Version", "1.0"},
    };
    for (const auto& [k, value] : entries) EXPECT_EQ(string_value(k), value) << k;
    EXPECT_EQ(string_value(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // For these keys presence alone is checked, not a value.
    for (const char* empty : {"Programmable", "Control", "Insertable"}) {
      EXPECT_TRUE(registry::key_exists(kRoot, key + "\\" + empty)) << empty;
    }
  }
  EXPECT_EQ(string_value("TypeLib\\" + libid + "\\1.0"), "belmar_2 1.0 Type Library");
  EXPECT_EQ(string_value("Interface\\" + to_string(belmar_2::IID_Isoft_enc_21)), "Isoft_enc_21");
  EXPECT_EQ(string_value("Interface\\" + to_string(belmar_2::IID_Isoft_enc_2) + "\\TypeLib"),
            libid);
}

TEST_F(RegistrationTest, RegisteringAgainWritesTheClassKeyAfresh) {
  ASSERT_EQ(server.register_server(), S_OK);
  // Registration does not write this subkey itself. Its absence after the second call shows that
  // the old class key is removed as a whole, not just overwritten value by value.
  ASSERT_TRUE(registry::create_key(kRoot, clsid_key(CLSID_soft_enc_2) + "\\Stale"));
  ASSERT_EQ(server.register_server(), S_OK);
  EXPECT_FALSE(registry::key_exists(kRoot, clsid_key(CLSID_soft_enc_2) + "\\Stale"));
  EXPECT_EQ(string_value(clsid_key(CLSID_soft_enc_2) + "\\InprocServer32"), path);
}

TEST_F(RegistrationTest, WritesTheStoreOnceAndNotAtAllWhenEverythingIsInPlace) {
  ASSERT_TRUE(
      registry::set_value(kRoot, "CLSID\\{00000000-1111-2222-3333-444444444444}", "", "other"));
  // Counting starts after the unrelated entry is stored, so that write is not included.
  testsupport::ReplacementCount writes(store.dir().path(), "HKCR.hive");
  ASSERT_EQ(server.register_server(), S_OK);
  // All the entries of both classes must arrive in a single replacement of the file, not one per
  // value.
  EXPECT_EQ(writes.count(), 1);
  const std::string registered = store.dir().read_file("HKCR.hive");
  ASSERT_EQ(server.register_server(), S_OK);
  // Still 1: registering over identical entries must not touch the file, although the test above
  // shows that a stale subkey does get removed.
  EXPECT_EQ(writes.count(), 1);
  EXPECT_EQ(store.dir().read_file("HKCR.hive"), registered);
  ASSERT_EQ(server.unregister_server(), S_OK);
  // Removal is one replacement as well, which brings the total from 1 to 2.
  EXPECT_EQ(writes.count(), 2);
}

TEST_F(RegistrationTest, UnregisterRemovesOnlyWhatItOwns) {
  const std::string other = "CLSID\\{00000000-1111-2222-3333-444444444444}";
  // A class of another owner beside the server's own. It must survive, so unregistering may not
  // clear the shared CLSID key.
  ASSERT_TRUE(registry::set_value(kRoot, other, "", "someone else"));
  ASSERT_EQ(server.register_server(), S_OK);
  ASSERT_EQ(server.unregister_server(), S_OK);
  // Covers both class keys, the versioned and independent names, the type library and both
  // interfaces. A new class or interface needs its keys added here.
  for (const std::string& key :
       {clsid_key(CLSID_soft_enc_2), clsid_key(CLSID_soft_enc_21),
        std::string("Belmar_2.soft_enc_2"), std::string("Belmar_2.soft_enc_2.1"),
        std::string("Belmar_2.soft_enc_21"), std::string("Belmar_2.soft_enc_21.1"),
        "TypeLib\\" + to_string(belmar_2::LIBID_BELMAR_2Lib),
        "Interface\\" + to_string(belmar_2::IID_Isoft_enc_2),
        "Interface\\" + to_string(belmar_2::IID_Isoft_enc_21)}) {
    EXPECT_FALSE(registry::key_exists(kRoot, key)) << key;
  }
  EXPECT_EQ(string_value(other), "someone else");
  EXPECT_EQ(server.unregister_server(), S_OK);  // nothing left to remove
}

TEST_F(RegistrationTest, ClassesCanBeCreatedOnlyWhileRegistered) {
  ComPtr<IUnknown> object;
  // Before registration the runtime has no entry that leads from the class identifier to the
  // library, so creation fails although the fixture has already loaded it.
  EXPECT_EQ(
      CoCreateInstance(CLSID_soft_enc_2, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out()),
      REGDB_E_CLASSNOTREG);
  ASSERT_EQ(server.register_server(), S_OK);
  for (const CLSID& clsid : {CLSID_soft_enc_2, CLSID_soft_enc_21}) {
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out()),
              S_OK);
    EXPECT_NE(object.get(), nullptr);
  }
  // Drops the last created object before its class is unregistered. The pointer is then null
  // before the failing calls, which must leave it so.
  object.reset();
  ASSERT_EQ(server.unregister_server(), S_OK);
  for (const CLSID& clsid : {CLSID_soft_enc_2, CLSID_soft_enc_21}) {
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.out()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object.get(), nullptr);
  }
}

}  // namespace
