// Backends added to the HID layer: their devices are listed after those already there, and a
// path goes to the last added backend that owns it.
#include "platform/hid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::hid {
namespace {

class NamedDevice final : public Device {
 public:
  explicit NamedDevice(std::string name) : name(std::move(name)) {}
  bool attributes(std::uint16_t&, std::uint16_t&) override { return false; }
  std::size_t feature_report_length() override { return 0; }
  std::vector<std::uint8_t> feature_report_ids() override { return {}; }
  bool set_feature(const std::uint8_t*, std::size_t) override { return false; }
  bool get_feature(std::uint8_t*, std::size_t) override { return false; }
  platform::files::LockFileName key_lock_file() override { return {}; }
  std::string name;
};

// Owns the paths that start with its prefix; its devices are named after it.
class PrefixBackend final : public Backend {
 public:
  PrefixBackend(std::string prefix, std::vector<std::string> paths)
      : prefix_(std::move(prefix)), paths_(std::move(paths)) {}
  bool owns(const std::string& path) const override { return path.rfind(prefix_, 0) == 0; }
  std::optional<std::vector<std::string>> enumerate() override {
    if (fails) return std::nullopt;
    return paths_;
  }
  std::unique_ptr<Device> open(const std::string&, Access) override {
    return std::make_unique<NamedDevice>(prefix_);
  }
  bool fails = false;

 private:
  std::string prefix_;
  std::vector<std::string> paths_;
};

std::string opened_by(const std::string& path) {
  auto device = open(path, Access::None);
  auto* named = dynamic_cast<NamedDevice*>(device.get());
  return named ? named->name : "";
}

TEST(HidBackends, AddedBackendsListAfterTheOthersAndClaimTheirPaths) {
  // Added for the rest of the test program; their prefixes are the program's own.
  static PrefixBackend wide("test-", {"test-w1", "test-w2"});
  static PrefixBackend narrow("test-n", {"test-n1"});
  add_backend(wide);
  add_backend(narrow);
  add_backend(wide);  // once only

  const auto paths = enumerate();
  ASSERT_TRUE(paths);
  const auto first = std::find(paths->begin(), paths->end(), "test-w1");
  ASSERT_NE(first, paths->end());
  EXPECT_EQ(std::vector<std::string>(first, paths->end()),
            (std::vector<std::string>{"test-w1", "test-w2", "test-n1"}));

  EXPECT_EQ(opened_by("test-w2"), "test-");
  EXPECT_EQ(opened_by("test-n1"), "test-n");  // the later backend wins where both own a path

  narrow.fails = true;
  EXPECT_FALSE(enumerate());  // a list that cannot be built is no list
  narrow.fails = false;
}

}  // namespace
}  // namespace platform::hid
