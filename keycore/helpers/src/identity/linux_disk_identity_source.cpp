#include "keycore/identity/linux_disk_identity_source.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "identity/device_queries.h"
#include "keycore/identity/unit_serial_page.h"

namespace keyaccess::identity {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxStackDepth = 8;  // partitions and single-slave mappings followed upwards

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

std::string trimmed(std::string_view text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\0'; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The serial that sysfs shows for a whole disk (NVMe and MMC controllers, virtio disks,
// SCSI and ATA disks through their unit serial page).
std::string sysfs_serial(const fs::path& disk) {
  for (const auto* name : {"device/serial", "serial"}) {
    if (auto text = read_file(disk / name)) {
      if (auto serial = trimmed(*text); !serial.empty()) return serial;
    }
  }
  if (auto page = read_file(disk / "device/vpd_pg80")) {
    return trimmed(unit_serial_page_text({reinterpret_cast<const std::uint8_t*>(page->data()), page->size()}));
  }
  return {};
}

bool sysfs_removable(const fs::path& disk) {
  const auto text = read_file(disk / "removable");
  return text && trimmed(*text) == "1";
}

// sysfs writes "/" in block device names as "!" (cciss!c0d0 is /dev/cciss/c0d0).
std::string device_node(const std::string& dev_root, std::string name) {
  std::replace(name.begin(), name.end(), '!', '/');
  return dev_root + "/" + name;
}

bool is_scsi_disk(const std::string& name) { return name.rfind("sd", 0) == 0; }

std::optional<IdentifyWords> identify_disk(const fs::path& disk, const std::string& dev_root) {
  const std::string name = disk.filename().string();
  const std::string node = device_node(dev_root, name);
  if (auto words = hdio_identify(node)) return words;
  if (is_scsi_disk(name)) {
    if (auto words = sg_ata_identify(node)) return words;
  }
  const std::string serial = sysfs_serial(disk);
  if (serial.empty()) return std::nullopt;
  return identify_words_for_serial(serial, !sysfs_removable(disk));
}

// Walks from the block device of a volume to the disk under it: a partition's parent,
// or the only device below a mapping (LVM, encryption).
std::optional<fs::path> whole_disk_of(fs::path block) {
  std::error_code ec;
  for (int depth = 0; depth < kMaxStackDepth; ++depth) {
    if (fs::exists(block / "partition", ec)) {
      block = block.parent_path();
      continue;
    }
    std::vector<fs::path> slaves;
    for (const auto& entry : fs::directory_iterator(block / "slaves", ec)) slaves.push_back(entry.path());
    if (slaves.size() != 1) return block;
    block = fs::canonical(slaves.front(), ec);
    if (ec) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void LinuxDiskIdentitySource::for_each_drive(const std::function<bool(const IdentifyWords&)>& visit) {
  std::error_code ec;
  std::vector<fs::path> disks;
  for (const auto& entry : fs::directory_iterator(fs::path(roots_.sysfs) / "block", ec)) {
    // Virtual devices (loop, ram, zram, device mapper, md) have no device link.
    if (fs::exists(entry.path() / "device", ec)) disks.push_back(entry.path());
  }
  std::sort(disks.begin(), disks.end());
  for (const auto& disk : disks) {
    if (auto words = identify_disk(disk, roots_.dev)) {
      if (!visit(*words)) return;
    }
  }
}

std::optional<std::vector<std::uint8_t>> LinuxDiskIdentitySource::unit_serial_page() {
  struct stat st {};
  if (::stat(roots_.volume.c_str(), &st) != 0) return std::nullopt;
  const fs::path link = fs::path(roots_.sysfs) / "dev/block" /
                        (std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)));
  std::error_code ec;
  const fs::path block = fs::canonical(link, ec);
  if (ec) return std::nullopt;
  const auto disk = whole_disk_of(block);
  if (!disk) return std::nullopt;

  if (auto page = read_file(*disk / "device/vpd_pg80"); page && page->size() >= 4) {
    return std::vector<std::uint8_t>(page->begin(), page->end());
  }
  return sg_unit_serial_page(device_node(roots_.dev, disk->filename().string()));
}

std::optional<std::uint32_t> LinuxDiskIdentitySource::volume_serial() {
  struct statfs info {};
  if (::statfs(roots_.volume.c_str(), &info) != 0) return std::nullopt;
  // The filesystem id is 64 bits (ext4 folds its UUID into it); fold it once more.
  static_assert(sizeof info.f_fsid == 8);
  std::uint32_t halves[2];
  std::memcpy(halves, &info.f_fsid, sizeof halves);
  return halves[0] ^ halves[1];
}

}  // namespace keyaccess::identity
