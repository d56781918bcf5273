/*
 * Checks the Linux identity source on a sysfs tree built in a scratch folder, then the exported
 * functions on the real machine. A test writes serial files and links into the tree, and the
 * source has to find its way from block devices, or from the volume's device number, to a serial.
 * The export tests cannot know the hardware, so they compare the results with each other.
 */
#include "keycore/identity/linux_disk_identity_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>
#include <filesystem>

#include "qorv_ex_common.h"
#include "keycore/identity/disk_identity.h"
#include "testsupport/scratch_dir.h"

namespace keyaccess::identity {
namespace {

namespace fs = std::filesystem;

// Builds a unit serial page: a four-byte header with the length in its last byte, then the serial.
// The list of characters keeps the zero bytes, at which a plain string literal would be cut. One
// length byte limits the serial to 255 characters.
std::string page(std::string_view serial) {
  std::string p{'\0', '\x80', '\0', static_cast<char>(serial.size())};
  return p + std::string(serial);
}

// A made-up sysfs tree in a scratch folder; there are no device nodes, so every
// ioctl source fails and only what sysfs shows is found.
class FakeSysfs {
 public:
  // The block folder exists even when a test adds no drive to it.
  FakeSysfs() { fs::create_directories(root() + "/block"); }

  std::string root() const { return scratch_.file("sys"); }
  // The third path is the folder taken as the system volume. It has to be the one volume_link()
  // asks about, or the link would carry the wrong device number.
  LinuxDiskIdentitySource source() const { return LinuxDiskIdentitySource({root(), scratch_.file("dev"), scratch_.path()}); }

  void write(const std::string& relative, const std::string& content) const {
    fs::create_directories(fs::path(root() + "/" + relative).parent_path());
    scratch_.write_file("sys/" + relative, content);
  }
  // Both names are relative to the root of the tree. The target need not exist, as a symbolic link
  // may dangle.
  void link(const std::string& relative, const std::string& target) const {
    fs::create_directories(fs::path(root() + "/" + relative).parent_path());
    fs::create_directory_symlink(root() + "/" + target, root() + "/" + relative);
  }
  // sys/dev/block/<major>:<minor> of the folder that the source takes as the system volume.
  std::string volume_link() const {
    // The device number of the scratch folder differs between machines, so the link's name is
    // worked out at run time.
    struct stat st {};
    ::stat(scratch_.path().c_str(), &st);
    return "dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  }

 private:
  testsupport::ScratchDir scratch_;
};

struct SeenDrive {
  std::string serial;
  bool fixed;
  bool operator==(const SeenDrive&) const = default;
};

// Takes the source by value so that a temporary can be passed and its non-const for_each_drive
// called.
std::vector<SeenDrive> all_drives(LinuxDiskIdentitySource source) {
  std::vector<SeenDrive> seen;
  source.for_each_drive([&](const IdentifyWords& words) {
    const auto text = drive_serial_text(words);
    seen.push_back({std::string(text.data(), strnlen(text.data(), text.size())), is_fixed_drive(words)});
    // Goes on after fixed drives too, unlike hard_drive_id, which stops at the first one.
    return true;
  });
  return seen;
}

TEST(LinuxDiskIdentitySourceTest, DrivesComeFromSysfsSerialsInNameOrder) {
  FakeSysfs sys;
  sys.write("block/loop0/removable", "0\n");  // virtual: no device link
  sys.write("block/loop0/serial", "LOOPSERIAL\n");
  sys.write("block/sdb/device/serial", "USB123\n");
  sys.write("block/sdb/removable", "1\n");
  // The leading blanks of the page's text are gone in the expected serial, and so are the trailing
  // blanks and newline of the nvme0n1 file below.
  sys.write("block/sda/device/vpd_pg80", page("      WD-WCC4N1234567"));
  sys.write("block/sda/removable", "0\n");
  sys.write("block/nvme0n1/device/serial", "S4EWNX0N123456      \n");
  sys.write("block/nvme0n1/removable", "0\n");
  sys.write("block/vda/serial", "");  // no serial: the drive does not answer
  fs::create_directories(sys.root() + "/block/vda/device");
  // The first 20 of these 25 characters are kept. The drive has no removable file and is expected
  // to count as fixed.
  sys.write("block/vdb/serial", "0123456789012345678901234");  // longer than the field
  fs::create_directories(sys.root() + "/block/vdb/device");

  // The order follows the names, not the order of writing above; loop0 and vda must be absent.
  const std::vector<SeenDrive> expected = {{"S4EWNX0N123456", true},
                                           {"WD-WCC4N1234567", true},
                                           {"USB123", false},
                                           {"01234567890123456789", true}};
  EXPECT_EQ(all_drives(sys.source()), expected);
}

TEST(LinuxDiskIdentitySourceTest, ProbingStopsWhenAsked) {
  FakeSysfs sys;
  sys.write("block/sda/device/serial", "FIRST\n");
  sys.write("block/sdb/device/serial", "SECOND\n");
  int visited = 0;
  // The first call makes visited 1, and 1 < 1 is false, so the visitor asks to stop before sdb.
  sys.source().for_each_drive([&](const IdentifyWords&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);
}

TEST(LinuxDiskIdentitySourceTest, SerialPageOfTheDiskUnderThePartition) {
  FakeSysfs sys;
  sys.write("devices/pci/block/sda/device/vpd_pg80", page("ZA1B2C3D"));
  // The volume is the partition sda2 while the page belongs to its parent sda, so the source has
  // to climb one folder from where the link leads.
  sys.write("devices/pci/block/sda/sda2/partition", "2\n");
  sys.link(sys.volume_link(), "devices/pci/block/sda/sda2");

  const auto p = sys.source().unit_serial_page();
  ASSERT_TRUE(p);
  EXPECT_EQ(std::string(p->begin(), p->end()), page("ZA1B2C3D"));
}

TEST(LinuxDiskIdentitySourceTest, SerialPageThroughAMappingWithOneDeviceBelow) {
  FakeSysfs sys;
  sys.write("devices/pci/block/sda/device/vpd_pg80", page("ZA1B2C3D"));
  sys.write("devices/pci/block/sda/sda3/partition", "3\n");
  // dm-0 has no page of its own. Its single slave leads to sda3, and from there the way is the
  // same as for a plain partition.
  sys.link("devices/virtual/block/dm-0/slaves/sda3", "devices/pci/block/sda/sda3");
  sys.link(sys.volume_link(), "devices/virtual/block/dm-0");

  const auto p = sys.source().unit_serial_page();
  ASSERT_TRUE(p);
  EXPECT_EQ(std::string(p->begin(), p->end()), page("ZA1B2C3D"));
}

TEST(LinuxDiskIdentitySourceTest, NoSerialPageWithoutADiskUnderTheVolume) {
  FakeSysfs sys;
  EXPECT_FALSE(sys.source().unit_serial_page());  // no dev/block link at all

  // Two entries under slaves leave no single disk to name, unlike the mapping with one device
  // above.
  sys.link("devices/virtual/block/dm-0/slaves/sda1", "devices/pci/block/sda/sda1");
  sys.link("devices/virtual/block/dm-0/slaves/sdb1", "devices/pci/block/sdb/sdb1");
  sys.link(sys.volume_link(), "devices/virtual/block/dm-0");
  EXPECT_FALSE(sys.source().unit_serial_page());  // striped over two disks
}

TEST(LinuxDiskIdentitySourceTest, VolumeSerialOfAnExistingPathOnly) {
  // The default source looks at the running machine, so the value cannot be known; it must exist
  // and be the same on a second call.
  LinuxDiskIdentitySource root_volume;
  const auto serial = root_volume.volume_serial();
  ASSERT_TRUE(serial);
  EXPECT_EQ(root_volume.volume_serial(), serial);

  LinuxDiskIdentitySource missing({"/sys", "/dev", "/no/such/volume"});
  EXPECT_FALSE(missing.volume_serial());
}

// The exports on whatever this machine has: with or without a disk serial, the three
// agree with each other and the volume serial is always there.
TEST(IdentityExportsTest, AgreeWithEachOtherOnThisMachine) {
  char drive[256];
  const int found = getHardDriveID(drive);
  ASSERT_TRUE(found == 0 || found == 1);
  ASSERT_LT(std::strlen(drive), 256u);

  // Eight hex digits at most, plus the terminator.
  char volume[9];
  ASSERT_EQ(GetLogicID(volume), 1);
  ASSERT_GE(std::strlen(volume), 1u);
  EXPECT_EQ(std::string(volume).find_first_not_of("0123456789abcdef"), std::string::npos);

  char id[16];
  ASSERT_EQ(GetUID(id), 1);
  // The uid comes from the disk serial if one was found, else from the volume serial. resize does
  // both halves of the rule: it cuts a 20-character serial to 16 and fills a shorter text with
  // zeros. Without a find, drive may still hold leftover text, so found decides and not the
  // buffer.
  std::string expected(found ? drive : volume);
  expected.resize(16, '\0');
  EXPECT_EQ(std::string(id, 16), expected);
}

TEST(IdentityExportsTest, NullBuffersAreRefused) {
  EXPECT_EQ(getHardDriveID(nullptr), 0);
  EXPECT_EQ(GetLogicID(nullptr), 0);
  EXPECT_EQ(GetUID(nullptr), 0);
}

}  // namespace
}  // namespace keyaccess::identity
