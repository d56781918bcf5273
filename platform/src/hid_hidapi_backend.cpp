// Real keys through hidapi (hidraw). Opening without access rights, which the system uses
// to read a device's attributes, needs no permission on the device node here: the
// attributes come from the enumeration.
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "hid_backends.h"
#include "hid_report_descriptor.h"

namespace platform::hid {

namespace {

// hidapi keeps its last error text until hid_exit. A library that carries this code and is
// loaded and freed per operation (the master-key library) would lose that text each time,
// so the session ends when the module's statics go.
struct HidapiSession {
  bool ok = hid_init() == 0;
  ~HidapiSession() {
    if (ok) hid_exit();
  }
};

bool init_hidapi() {
  static HidapiSession session;
  return session.ok;
}

struct Attributes {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
};

bool lookup_attributes(const std::string& path, Attributes& out) {
  if (!init_hidapi()) return false;
  hid_device_info* list = hid_enumerate(0, 0);
  bool found = false;
  for (hid_device_info* d = list; d; d = d->next) {
    if (d->path && path == d->path) {
      out = {d->vendor_id, d->product_id};
      found = true;
      break;
    }
  }
  hid_free_enumeration(list);
  return found;
}

// /dev/hidrawN -> its report descriptor in sysfs.
FeatureReports read_feature_reports(const std::string& path) {
  auto slash = path.rfind('/');
  std::string node = slash == std::string::npos ? path : path.substr(slash + 1);
  std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parse_feature_reports(bytes.data(), bytes.size());
}

class HidapiDevice final : public Device {
 public:
  HidapiDevice(std::string path, Attributes attributes, hid_device* handle)
      : path_(std::move(path)), attributes_(attributes), handle_(handle) {}
  ~HidapiDevice() override {
    if (handle_) hid_close(handle_);
  }

  bool attributes(std::uint16_t& vendor_id, std::uint16_t& product_id) override {
    vendor_id = attributes_.vendor_id;
    product_id = attributes_.product_id;
    return true;
  }
  std::size_t feature_report_length() override { return reports().max_length; }
  std::vector<std::uint8_t> feature_report_ids() override { return reports().ids; }
  bool set_feature(const std::uint8_t* report, std::size_t length) override {
    return handle_ && hid_send_feature_report(handle_, report, length) >= 0;
  }
  bool get_feature(std::uint8_t* report, std::size_t length) override {
    return handle_ && hid_get_feature_report(handle_, report, length) >= 0;
  }
  // The device node itself: whoever may use the key can open it, whatever its user. Read
  // only, and never read from: the claim needs no more.
  files::LockFileName key_lock_file() override {
    return {path_, AT_FDCWD, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0, S_IFCHR};
  }

 private:
  const FeatureReports& reports() {
    if (!reports_read_) {
      reports_ = read_feature_reports(path_);
      reports_read_ = true;
    }
    return reports_;
  }

  std::string path_;
  Attributes attributes_;
  hid_device* handle_;
  FeatureReports reports_;
  bool reports_read_ = false;
};

class HidapiBackend final : public Backend {
 public:
  bool owns(const std::string&) const override { return true; }

  std::optional<std::vector<std::string>> enumerate() override {
    if (!init_hidapi()) return std::nullopt;
    std::vector<std::string> paths;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next)
      if (d->path) paths.emplace_back(d->path);
    hid_free_enumeration(list);
    return paths;
  }

  std::unique_ptr<Device> open(const std::string& path, Access access) override {
    Attributes attributes;
    if (!lookup_attributes(path, attributes)) return nullptr;
    if (access == Access::None) {
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) return nullptr;
      return std::make_unique<HidapiDevice>(path, attributes, nullptr);
    }
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle) return nullptr;
    return std::make_unique<HidapiDevice>(path, attributes, handle);
  }
};

}  // namespace

Backend& hidapi_backend() {
  static HidapiBackend backend;
  return backend;
}

}  // namespace platform::hid
