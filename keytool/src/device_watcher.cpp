/*
 * Watches two sources for keys that are plugged in or removed and turns both into deviceChanged.
 * Start sets up a udev monitor, whose descriptor wakes ReadUdev through a socket notifier, and a
 * folder watcher that calls FolderChanged. Either source may be missing without harm to the other.
 * The Udev object owns the library and its handles and has to outlive the notifier.
 */
#include "device_watcher.h"

#include <dlfcn.h>

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <cstring>

#include <platform/hid.h>

namespace keytool {

// libudev is bound at run time, so that keytool starts (without hot-plug refresh of real
// keys) where the library is missing.
struct DeviceWatcher::Udev {
  void* library = nullptr;
  void* context = nullptr;
  void* monitor = nullptr;
  void* (*udev_new)() = nullptr;
  void* (*udev_unref)(void*) = nullptr;
  void* (*monitor_new)(void*, const char*) = nullptr;
  int (*filter_subsystem)(void*, const char*, const char*) = nullptr;
  int (*enable_receiving)(void*) = nullptr;
  int (*get_fd)(void*) = nullptr;
  void* (*receive_device)(void*) = nullptr;
  const char* (*device_action)(void*) = nullptr;
  void* (*device_unref)(void*) = nullptr;
  void* (*monitor_unref)(void*) = nullptr;

  template <typename F>
  bool Bind(F& entry, const char* name) {
    // The caller's function pointer type is taken on trust, so the declarations above must match
    // the signatures in libudev.
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
  }

  // Returns the monitor's descriptor, or -1 on failure. What was acquired before a failure stays
  // in the members for the destructor to release.
  int Open() {
    library = dlopen("libudev.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return -1;
    if (!Bind(udev_new, "udev_new") || !Bind(udev_unref, "udev_unref") ||
        !Bind(monitor_new, "udev_monitor_new_from_netlink") ||
        !Bind(filter_subsystem, "udev_monitor_filter_add_match_subsystem_devtype") ||
        !Bind(enable_receiving, "udev_monitor_enable_receiving") ||
        !Bind(get_fd, "udev_monitor_get_fd") ||
        !Bind(receive_device, "udev_monitor_receive_device") ||
        !Bind(device_action, "udev_device_get_action") ||
        !Bind(device_unref, "udev_device_unref") || !Bind(monitor_unref, "udev_monitor_unref"))
      return -1;
    context = udev_new();
    if (!context) return -1;
    monitor = monitor_new(context, "udev");
    // The filter must be in place before receiving is enabled. A null device type lets every
    // hidraw device through.
    if (!monitor || filter_subsystem(monitor, "hidraw", nullptr) < 0 || enable_receiving(monitor) < 0)
      return -1;
    return get_fd(monitor);
  }

  // Releases in the reverse order of Open, the library last because the unref functions live in
  // it. A non-null monitor or context implies that all entries were bound.
  ~Udev() {
    if (monitor) monitor_unref(monitor);
    if (context) udev_unref(context);
    if (library) dlclose(library);
  }
};

QStringList SimulatedDevicePaths() {
  QStringList paths;
  if (const auto devices = platform::hid::enumerate())
    for (const std::string& path : *devices)
      if (path.rfind("sim:", 0) == 0) paths << QString::fromStdString(path);
  return paths;
}

DeviceWatcher::DeviceWatcher(QObject* parent) : QObject(parent) {}

DeviceWatcher::~DeviceWatcher() {
  // As a child the notifier would be deleted only after this body, when the udev descriptor it
  // listens on is already closed; hence the explicit delete first.
  delete notifier_;
  delete udev_;
}

// Meant to be called once per object, since it overwrites udev_ and the notifier.
bool DeviceWatcher::Start() {
  bool watching = false;
  udev_ = new Udev;
  const int fd = udev_->Open();
  if (fd >= 0) {
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DeviceWatcher::ReadUdev);
    watching = true;
  } else {
    delete udev_;
    udev_ = nullptr;
  }
  const QString folder = qEnvironmentVariable("KEYSIM_DIR");
  if (!folder.isEmpty()) {
    folder_ = new QFileSystemWatcher(this);
    if (folder_->addPath(folder)) {
      // The list is taken after the watch begins, so a key that arrives in between is either in
      // the list or noticed later.
      simulated_ = SimulatedDevicePaths();
      connect(folder_, &QFileSystemWatcher::directoryChanged, this, &DeviceWatcher::FolderChanged);
      watching = true;
    }
  }
  return watching;
}

void DeviceWatcher::ReadUdev() {
  void* device = udev_->receive_device(udev_->monitor);
  if (!device) return;
  const char* action = udev_->device_action(device);
  // The action text belongs to the device, so it is compared before the unref. It may be null, and
  // actions other than these two are ignored.
  const bool changed = action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
  udev_->device_unref(device);
  if (changed) emit deviceChanged();
}

void DeviceWatcher::FolderChanged() {
  // Every exchange with a simulated key rewrites its file; only keys that come or go count.
  QStringList now = SimulatedDevicePaths();
  if (now == simulated_) return;
  simulated_ = std::move(now);
  emit deviceChanged();
}

}  // namespace keytool
