// The binding's transport on simulated keys: discovery, the path check and the exchange.
#include "jbelmarex/java_key_access.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "jbelmarex/key_finder.h"
#include "keycore/key_discovery.h"
#include "keycore/user_key_commands.h"
#include "platform/registry.h"
#include "qorv/key_ids.h"
#include "testsupport/sim_keys.h"

namespace jbelmarex {
namespace {

using keyaccess::kNoKey;

// The members build on each other in the order declared: transport_ takes ids_, and commands_
// takes transport_. Keep that order when adding or moving members.
class JavaTransport : public ::testing::Test {
 protected:
  std::string find(int index, int* rc = nullptr) {
    // Starts non-empty, so that a test expecting "" also proves that a failed search clears the
    // caller's path.
    std::string path = "x";
    const int result = find_port_by_index(ids_, index, path);
    if (rc) *rc = result;
    return path;
  }

  testsupport::SimKeys keys_;
  keyaccess::KeyIdentifiers ids_ = keyaccess::user_key_identifiers();
  keyaccess::HidKeyTransport transport_{std::make_unique<JavaKeyAccess>(ids_)};
  keyaccess::UserKeyCommands commands_{transport_};
};

TEST_F(JavaTransport, WithoutKeysNothingIsSent) {
  int rc = 0;
  EXPECT_EQ(find(0, &rc), "");
  EXPECT_EQ(rc, kNoKey);
  std::uint8_t value = 0;
  EXPECT_EQ(commands_.read_byte(value, 0, ""), kNoKey);
  EXPECT_EQ(commands_.read_byte(value, 0, nullptr), kNoKey);
}

TEST_F(JavaTransport, MemoryCommandsAddressBothPagesAndRefuseOthersUntouched) {
  keys_.add_user_key("k", 1);
  keys_.set_logging("k", true);
  std::uint8_t value = 0;
  // The two addresses are the first and the last of the second page. The read names its key; the
  // write passes an empty path and so also covers the search for the first key.
  ASSERT_EQ(commands_.read_byte(value, 256, "sim:k"), 0);
  ASSERT_EQ(commands_.write_byte(0x5C, 511, ""), 0);
  EXPECT_EQ(commands_.read_byte(value, -1, "sim:k"), keyaccess::kAddressOutOfRange);
  EXPECT_EQ(commands_.write_byte(1, 512, "sim:k"), keyaccess::kAddressOutOfRange);
  // Four commands were given but only two were logged: -1 and 512 were refused before anything
  // reached the key. In the logged requests the low address byte is 0x00 for 256 and 0xFF for 511,
  // and the written value 0x5C follows it.
  const auto sent = keys_.sent_requests("k");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::vector<std::uint8_t>(sent[0].begin(), sent[0].begin() + 5),
            (std::vector<std::uint8_t>{0x07, 0x08, 0x10, 0xA0, 0x00}));
  EXPECT_EQ(std::vector<std::uint8_t>(sent[1].begin(), sent[1].begin() + 6),
            (std::vector<std::uint8_t>{0x07, 0x08, 0x11, 0x60, 0xFF, 0x5C}));
  EXPECT_EQ(keys_.state("k").memory[511], 0x5C);
}

TEST_F(JavaTransport, APathThatIsNoUserKeyIsRefusedUnsent) {
  keys_.add_master_key("m", 1);
  // With logging on, the empty request list below proves that the master key was turned down by
  // its identifiers, before any command went out.
  keys_.set_logging("m", true);
  std::int32_t id = 0, version = 0;
  EXPECT_EQ(commands_.get_id_version(id, version, "sim:m"), kNoKey);
  EXPECT_TRUE(keys_.sent_requests("m").empty());
  EXPECT_EQ(commands_.get_id_version(id, version, "sim:none"), kNoKey);
  EXPECT_EQ(commands_.get_id_version(id, version, std::string(300, 'x').c_str()), kNoKey);
}

TEST_F(JavaTransport, AKeyIsCheckedWithWhatItsOpenFound) {
  // A device's vendor and product come with its open, so checking them at every open costs
  // no further look at the key.
  keys_.add_user_key("k", 1);
  auto record = open_key_by_path(ids_, "sim:k", platform::hid::Access::ReadWrite);
  ASSERT_TRUE(record);
  // The identifiers must still be readable now, which works only if the open itself collected
  // them.
  keys_.remove("k");  // unplugged after the open
  std::uint16_t vendor = 0, product = 0;
  ASSERT_TRUE(record->device->attributes(vendor, product));
  EXPECT_EQ(vendor, ids_.vendor_id);
  EXPECT_EQ(product, ids_.product_id);
}

TEST_F(JavaTransport, FindsUserKeysOnlyAmongTheFirstInterfaces) {
  // Real HID devices of this machine come first in the list.
  auto present = platform::hid::enumerate();
  ASSERT_TRUE(present);
  const int real = int(present->size());
  // From 126 real devices on, there is no room left for a filler key in front of u1.
  if (real >= kMaxInterfaces - 1) GTEST_SKIP() << "too many real HID devices";
  char name[16];
  // Fills the list so that u1 takes position 126, the last of the 127 looked at, and u2 position
  // 127. With 2 real devices, 124 master keys are added at positions 2 to 125. The test relies on
  // the names a000, a001 and so on being listed before u1.
  for (int i = 0; i < kMaxInterfaces - real - 1; ++i) {
    std::snprintf(name, sizeof name, "a%03d", i);
    keys_.add_master_key(name, std::uint32_t(i));
  }
  keys_.add_user_key("u1", 1);  // the last interface looked at
  keys_.add_user_key("u2", 2);  // the first one behind it
  EXPECT_EQ(find(0), "sim:u1");
  int rc = 0;
  // u2 is a proper user key, yet it is not found, because the limit counts interfaces of every
  // kind and not just user keys.
  EXPECT_EQ(find(1, &rc), "");
  EXPECT_EQ(rc, kNoKey);
}

TEST_F(JavaTransport, RegistryPathsCountOnlyWhenTheyOpenAsUserKeys) {
  testsupport::ScratchDir registry;
  testsupport::ScopedEnv registry_dir("QORV_REGISTRY_DIR", registry.path());
  keys_.add_user_key("k", 1);
  // Without a device list the search falls back to the registry. The key "k" is plugged in but has
  // no entry there, so it must not be found either.
  keys_.set_device_list_fails(true);
  // The entry carries the right hardware ID but leads to no device, like a key that was unplugged.
  const std::string entry = "##?#" + keyaccess::hardware_id_text(ids_) + "#gone";
  ASSERT_TRUE(platform::registry::create_key(platform::registry::Hive::LocalMachine,
                                             std::string(keyaccess::kHidDeviceClassKey) + "\\" + entry));
  // The key-access library takes the remembered path as it stands; this transport skips it.
  char remembered[keyaccess::kKeyPathSize];
  ASSERT_EQ(keyaccess::find_key_by_index(ids_, 0, remembered), 0);
  int rc = 0;
  EXPECT_EQ(find(0, &rc), "");
  EXPECT_EQ(rc, kNoKey);
  std::int32_t id = 0, version = 0;
  // An empty path takes the same search for the first key, so the stale entry must not be used
  // here either.
  EXPECT_EQ(commands_.get_id_version(id, version, ""), kNoKey);
}

TEST_F(JavaTransport, FaultsOfTheExchangeGiveTheirCodes) {
  keys_.add_user_key("k", 1);
  struct Case {
    keysim::FaultSettings faults;
    int code;
  };
  // One fault for each stage of a command, in the order in which they are met. With the forced
  // status the exchange itself completes, and the refusal is read from the answer.
  keysim::FaultSettings open, send, receive, status;
  open.fail_open = true;
  send.fail_send = true;
  receive.fail_receive = true;
  status.force_status = 1;
  for (const Case& c : {Case{open, kNoKey}, Case{send, keyaccess::kSendFailed},
                        Case{receive, keyaccess::kReceiveFailed}, Case{status, keyaccess::kKeyRefused}}) {
    keys_.set_faults("k", c.faults);
    std::int32_t id = -1, version = -1;
    EXPECT_EQ(commands_.get_id_version(id, version, "sim:k"), c.code);
    // A failed command leaves the caller's variables as they were.
    EXPECT_EQ(id, -1);
  }
}

}  // namespace
}  // namespace jbelmarex
