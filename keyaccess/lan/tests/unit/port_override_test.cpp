// The port override: the registry value's bytes, whatever its type, when they fit in four.
#include "lan/port_override.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "testsupport/scratch_dir.h"

namespace {

using namespace qorv_ex::lan;
namespace registry = platform::registry;

// Stores values of several types and sizes in a registry kept in a scratch folder and checks what
// ReadPortOverride makes of them. A value replaces the port passed in only while the override is
// enabled and its bytes fit in four. The enabling flag outlives a test, so TearDown clears it.
class PortOverride : public ::testing::Test {
 protected:
  void TearDown() override { set_port_override(0); }
  void set(const registry::Value& value) {
    ASSERT_TRUE(registry::set_value(registry::Hive::CurrentUser, kPortOverrideKey, kPortOverrideValue, value));
  }
  testsupport::ScratchDir store_;
  testsupport::ScopedEnv store_env_{"QORV_REGISTRY_DIR", store_.path()};
};

TEST_F(PortOverride, OnlyWhenEnabledAndOnlyValuesOfFourBytesOrLess) {
  set(std::uint32_t(4000));
  EXPECT_EQ(ReadPortOverride(3001), 3001);  // not enabled
  EXPECT_EQ(set_port_override(7), 7);
  EXPECT_EQ(ReadPortOverride(3001), 4000);
  set(registry::Binary{0xA1, 0x0F});
  // The two bytes are read low byte first: 0x0FA1 is 4001.
  EXPECT_EQ(ReadPortOverride(3001), 4001);
  set(registry::Binary{1, 2, 3, 4, 5});
  EXPECT_EQ(ReadPortOverride(3001), 3001);
  set(std::string("12345"));  // six bytes with its terminator
  EXPECT_EQ(ReadPortOverride(3001), 3001);
  ASSERT_TRUE(registry::delete_value(registry::Hive::CurrentUser, kPortOverrideKey, kPortOverrideValue));
  EXPECT_EQ(ReadPortOverride(3001), 3001);
  EXPECT_EQ(set_port_override(0), 0);
  set(std::uint32_t(4000));
  // The stored value would fit, but the override is off again, so the caller's port comes back.
  EXPECT_EQ(ReadPortOverride(3001), 3001);
}

}  // namespace
