// The device side of an exchange, as the HID simulator backend calls it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "keysim/key_store.h"
#include "state_files.h"
#include "text_codec.h"

namespace keysim {
namespace {

// Bytes of a report that the key sees; anything past its report length is not part of it.
std::span<const std::uint8_t> report_bytes(const std::uint8_t* report, std::size_t length) {
  return {report, std::min(length, kReportLength)};
}

std::uint8_t forced(const FaultSettings& faults, std::uint8_t status) {
  return faults.force_status >= 0 && faults.force_status <= 0xFF ? static_cast<std::uint8_t>(faults.force_status)
                                                                 : status;
}

}  // namespace

bool device_can_open(const std::string& file) {
  std::uint16_t vendor_id = 0, product_id = 0;
  return device_open(file, vendor_id, product_id);
}

bool device_open(const std::string& file, std::uint16_t& vendor_id, std::uint16_t& product_id) {
  const std::optional<KeyState> key = read_key(file);
  if (!key || key->faults.fail_open) return false;
  vendor_id = key->vendor_id;
  product_id = key->product_id;
  return true;
}

bool device_attributes(const std::string& file, std::uint16_t& vendor_id, std::uint16_t& product_id) {
  const std::optional<KeyState> key = read_key(file);
  if (!key) return false;
  vendor_id = key->vendor_id;
  product_id = key->product_id;
  return true;
}

bool device_set_feature(const std::string& file, const std::uint8_t* report, std::size_t length) {
  if (report == nullptr || length < 1 || report[0] != kWriteReportId) return false;
  const std::span<const std::uint8_t> sent = report_bytes(report, length);
  bool delivered = false;
  try {
    const bool saved = update_key(file, [&](KeyState& key) {
      if (key.faults.fail_send) return false;
      if (key.faults.fail_next > 0) {
        --key.faults.fail_next;
        return true;
      }
      key.last_answer = answer_command(key, sent.subspan(1));
      key.last_answer[0] = forced(key.faults, key.last_answer[0]);
      if (key.log_exchanges) detail::append_log(file, "send " + text::hex_bytes(sent, ""));
      delivered = true;
      return true;
    });
    return saved && delivered;
  } catch (...) {
    return false;
  }
}

platform::files::LockFileName device_key_lock_file(const std::string& file) {
  // A pipe planted at the name does not make the open wait.
  return {detail::hold_path(file), AT_FDCWD, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600, S_IFREG};
}

bool device_get_feature(const std::string& file, std::uint8_t* report, std::size_t length) {
  if (report == nullptr || length < 1) return false;
  try {
    detail::KeyLock lock(file, detail::KeyLock::Mode::Shared);
    if (!lock.held()) return false;
    const std::optional<KeyState> key = detail::load_state(file);
    if (!key || key->faults.fail_receive) return false;
    // The answer starts where the report id was; the rest of the report reads as 0.
    std::fill(report, report + length, std::uint8_t{0});
    std::copy_n(key->last_answer.begin(), std::min(length, kAnswerLength), report);
    if (key->log_exchanges)
      detail::append_log(file, "recv " + text::hex_bytes(report_bytes(report, length), ""));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace keysim
