/*
 * Asks a block device for its identity through ioctls and gives back raw words or bytes for others
 * to read as text. Each public query opens its own BlockDevice, whose destructor closes the node
 * on every return path, so the queries share no state and need no order. The two SCSI routes go
 * through sg_read, which turns a failed transfer into an empty optional. Both identify routes
 * deliver the serial words in the same order, so callers need not know which one answered.
 */
#include "identity/device_queries.h"

#include <fcntl.h>
#include <linux/hdreg.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace keyaccess::identity {
namespace {

constexpr std::size_t kIdentifySize = 2 * kIdentifyWordCount;
constexpr unsigned kTimeoutMs = 3000;
constexpr std::uint8_t kIdentifyDevice = 0xEC;
constexpr std::uint8_t kIdentifyPacketDevice = 0xA1;
constexpr std::uint8_t kVpdAllocation = 192;

class BlockDevice {
 public:
  // O_NONBLOCK keeps the open from waiting for a medium in a removable drive. The type check looks
  // at the opened descriptor and not at the path, so the node cannot be swapped between check and
  // use.
  explicit BlockDevice(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISBLK(st.st_mode))) close_fd();
  }
  ~BlockDevice() { close_fd(); }
  // A copy would close the same descriptor a second time.
  BlockDevice(const BlockDevice&) = delete;
  BlockDevice& operator=(const BlockDevice&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  void close_fd() {
    if (fd_ >= 0) ::close(fd_);
    // The reset keeps the destructor from closing again after the constructor has refused the
    // node.
    fd_ = -1;
  }
  int fd_;
};

// Sends a data-in SCSI command; returns the number of bytes that came back.
std::optional<std::size_t> sg_read(const BlockDevice& dev, std::uint8_t* cdb, std::uint8_t cdb_length,
                                   std::uint8_t* data, unsigned length) {
  std::array<std::uint8_t, 32> sense{};
  sg_io_hdr_t io{};
  io.interface_id = 'S';
  io.dxfer_direction = SG_DXFER_FROM_DEV;
  io.cmd_len = cdb_length;
  io.cmdp = cdb;
  io.mx_sb_len = sense.size();
  io.sbp = sense.data();
  io.dxfer_len = length;
  io.dxferp = data;
  io.timeout = kTimeoutMs;
  if (::ioctl(dev.fd(), SG_IO, &io) != 0) return std::nullopt;
  // A successful ioctl only says that the request was carried out; the device and the layers below
  // it report their own failures in these fields.
  if (io.status != 0 || io.host_status != 0 || (io.driver_status & ~SG_INFO_OK_MASK) != 0) return std::nullopt;
  if ((io.info & SG_INFO_OK_MASK) != SG_INFO_OK) return std::nullopt;
  // resid counts the bytes that did not arrive: 192 asked for with a resid of 172 gives 20. A
  // negative resid counts as 0, or the result would exceed the buffer.
  return length - static_cast<unsigned>(std::max(io.resid, 0));
}

std::optional<IdentifyWords> sg_identify(const BlockDevice& dev, std::uint8_t command) {
  std::array<std::uint8_t, 16> cdb{};
  cdb[0] = 0x85;        // ATA PASS-THROUGH (16)
  cdb[1] = 4 << 1;      // protocol: PIO data-in
  cdb[2] = 0x0E;        // from the device, length in blocks given by the sector count
  cdb[6] = 1;           // sector count
  cdb[14] = command;
  std::array<std::uint8_t, kIdentifySize> data{};
  const auto received = sg_read(dev, cdb.data(), cdb.size(), data.data(), data.size());
  // Half an answer would leave zeros in the later words, so only the full block counts.
  if (!received || *received != data.size()) return std::nullopt;
  // An answer of nothing but zeros counts as none, which lets sg_ata_identify go on to its second
  // command.
  if (std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 0; })) return std::nullopt;
  IdentifyWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));  // little-endian words
  }
  return words;
}

}  // namespace

std::optional<IdentifyWords> hdio_identify(const std::string& device) {
  const BlockDevice dev(device);
  if (!dev.is_open()) return std::nullopt;
  std::array<std::uint8_t, kIdentifySize> data{};
  if (::ioctl(dev.fd(), HDIO_GET_IDENTITY, data.data()) != 0) return std::nullopt;
  // Words in host order, except the text fields, which the kernel hands over as characters.
  IdentifyWords words{};
  std::memcpy(words.data(), data.data(), data.size());
  for (std::size_t i = kSerialFirstWord; i < kSerialFirstWord + kSerialLength / 2; ++i) {
    // The first character belongs in the high byte, where drive_serial_text looks for it: "AB"
    // becomes 0x4142.
    words[i] = static_cast<std::uint16_t>((data[2 * i] << 8) | data[2 * i + 1]);
  }
  return words;
}

std::optional<IdentifyWords> sg_ata_identify(const std::string& device) {
  const BlockDevice dev(device);
  if (!dev.is_open()) return std::nullopt;
  // Both commands use the one open descriptor; the second is sent only when the first gave no
  // words.
  if (auto words = sg_identify(dev, kIdentifyDevice)) return words;
  return sg_identify(dev, kIdentifyPacketDevice);
}

std::optional<std::vector<std::uint8_t>> sg_unit_serial_page(const std::string& device) {
  const BlockDevice dev(device);
  if (!dev.is_open()) return std::nullopt;
  std::array<std::uint8_t, 6> cdb{0x12, 0x01, 0x80, 0x00, kVpdAllocation, 0x00};  // INQUIRY, EVPD, page 0x80
  std::vector<std::uint8_t> page(kVpdAllocation);
  const auto received = sg_read(dev, cdb.data(), cdb.size(), page.data(), kVpdAllocation);
  // The header must be complete before its fields mean anything, and byte 1 must repeat the page
  // code that was asked for.
  if (!received || *received < 4 || page[1] != 0x80) return std::nullopt;
  // Cutting the unused tail makes size() the true length, on which unit_serial_page_text relies.
  page.resize(*received);
  return page;
}

}  // namespace keyaccess::identity
