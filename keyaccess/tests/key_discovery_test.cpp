// Discovery and identity through the library's exports, on simulated keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "keysim/key_store.h"
#include "platform/registry.h"
#include "qorv/key_ids.h"
#include "qorv_ex.h"
#include "testsupport/scratch_dir.h"

namespace {

// Tests how keys are found, counted and identified, through the exports and against simulated keys
// kept as state files in a scratch folder. KEYSIM_DIR points the library at that folder, so each
// test begins without keys and adds what it needs. add() and change() write the state files, and
// find() wraps FindPort. The last test makes the device list fail and lets the paths come from a
// scratch registry instead.
class Discovery : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this helper only; the calling test goes on.
  void add(const std::string& name, keysim::KeyState key) {
    ASSERT_TRUE(keysim::write_key(keysim::state_file(dir_.path(), "sim:" + name), key));
  }
  void change(const std::string& name, const std::function<void(keysim::KeyState&)>& f) {
    ASSERT_TRUE(keysim::update_key(keysim::state_file(dir_.path(), "sim:" + name), [&](keysim::KeyState& k) {
      f(k);
      return true;
    }));
  }
  static std::string find(int index, int* rc = nullptr) {
    char path[260];
    // Filled without a terminator, so the text read back ends where FindPort ended it. An empty
    // result shows that a failed call still wrote a terminator at the start.
    std::memset(path, 'x', sizeof path);
    int result = FindPort(index, path);
    if (rc) *rc = result;
    return path;
  }

  // Must stay before keysim_dir_, whose initialiser uses its path; members are built in the order
  // they are declared.
  testsupport::ScratchDir dir_;
  testsupport::ScopedEnv keysim_dir_{"KEYSIM_DIR", dir_.path()};
};

TEST_F(Discovery, NoKeyGivesNoKeyAndAnEmptyPath) {
  int rc = 0;
  EXPECT_EQ(find(0, &rc), "");
  EXPECT_EQ(rc, -92);
  // Values the call must leave as they are when there is no key.
  std::int32_t id = 5, version = 5;
  EXPECT_EQ(GetIDVersion(&id, &version), -92);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(version, 5);
}

TEST_F(Discovery, CountsOnlyUserKeysThatOpen) {
  // The master key comes first by name but takes no index, so index 0 is "b-user".
  add("a-master", keysim::make_master_key(1));
  add("b-user", keysim::make_user_key(2));
  add("c-user", keysim::make_user_key(3));
  add("d-user", keysim::make_user_key(4));
  int rc = 1;
  EXPECT_EQ(find(0, &rc), "sim:b-user");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(find(1), "sim:c-user");
  EXPECT_EQ(find(2), "sim:d-user");
  EXPECT_EQ(find(3, &rc), "");
  EXPECT_EQ(rc, -92);
  EXPECT_EQ(find(-1, &rc), "");
  EXPECT_EQ(rc, -92);

  // A key that cannot be opened is not counted: the next one takes its index.
  change("b-user", [](auto& k) { k.faults.fail_open = true; });
  EXPECT_EQ(find(0), "sim:c-user");
}

TEST_F(Discovery, IdentityOfAKey) {
  add("k", keysim::make_user_key(0x12345678, 16, 3));
  std::int32_t id = 0, version = 0, type = 0;
  ASSERT_EQ(GetIDVersion(&id, &version), 0);
  EXPECT_EQ(id, 0x12345678);
  EXPECT_EQ(version, 16);
  // Despite its name this export gives the key's type, the third value above, and not its version
  // 16.
  ASSERT_EQ(GetVersion_2(&type, "sim:k"), 0);
  EXPECT_EQ(type, 3);
  ASSERT_EQ(GetIDVersionEx(&id, &version, "sim:k"), 0);
  EXPECT_EQ(version, 16);
}

TEST_F(Discovery, ExchangeFaultsGiveTheirCodesAndNoOutput) {
  add("k", keysim::make_user_key(7));
  struct Case {
    std::function<void(keysim::KeyState&)> fault;
    int expected;
  };
  const Case cases[] = {
      {[](auto& k) { k.faults.fail_open = true; }, -92},
      {[](auto& k) { k.faults.fail_send = true; }, -93},
      {[](auto& k) { k.faults.fail_receive = true; }, -94},
      {[](auto& k) { k.faults.force_status = 1; }, -95},
  };
  for (const auto& c : cases) {
    // Faults stay in the state file until cleared. Without this the first one, fail_open, would
    // still give -92 in the later cases.
    change("k", [](auto& k) { k.faults = {}; });
    change("k", c.fault);
    std::int32_t id = -1, version = -1, type = -1;
    EXPECT_EQ(GetIDVersionEx(&id, &version, "sim:k"), c.expected);
    EXPECT_EQ(GetVersion_2(&type, "sim:k"), c.expected);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(version, -1);
    EXPECT_EQ(type, -1);
  }
}

TEST_F(Discovery, UnterminatedKeyPathIsReadWithinItsBuffer) {
  add("k", keysim::make_user_key(7));
  char path[260];
  // The export has to stop at the end of the 260 bytes. The text it gets names no key, hence -92.
  std::memset(path, 'y', sizeof path);  // no terminator anywhere in the buffer
  std::int32_t id = 0, version = 0;
  EXPECT_EQ(GetIDVersionEx(&id, &version, path), -92);
}

TEST_F(Discovery, RegistryFallbackWhenTheDeviceListFails) {
  testsupport::ScratchDir registry;
  testsupport::ScopedEnv registry_dir("QORV_REGISTRY_DIR", registry.path());
  ASSERT_TRUE(keysim::set_device_list_fails(dir_.path(), true));
  using platform::registry::Hive;
  const std::string cls =
      "SYSTEM\\ControlSet001\\Control\\DeviceClasses\\{4d1e55b2-f16f-11cf-88cb-001111000030}";
  char vid_pid[40];
  std::snprintf(vid_pid, sizeof vid_pid, "HID#VID_%04X&PID_%04X", qorv::kUserKeyVendorId,
                qorv::kUserKeyProductId);
  // A device with other ids, which must be passed over without using up index 0.
  ASSERT_TRUE(platform::registry::create_key(Hive::LocalMachine, cls + "\\##?#HID#Vid_1234&Pid_0001#0&x"));
  for (int i = 0; i < 3; ++i) {
    // A registry name holds '#' where the device path has a backslash: the leading "##?#" comes
    // back as "\\?\", while the later '#' signs stay.
    ASSERT_TRUE(platform::registry::create_key(
        Hive::LocalMachine, cls + "\\##?#" + vid_pid + "#" + std::to_string(i)));
  }
  int rc = 1;
  EXPECT_EQ(find(0, &rc), std::string("\\\\?\\") + vid_pid + "#0");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(find(2), std::string("\\\\?\\") + vid_pid + "#2");
  EXPECT_EQ(find(3, &rc), "");
  EXPECT_EQ(rc, -92);
}

}  // namespace
