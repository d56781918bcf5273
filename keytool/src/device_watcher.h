// Tells the main window when a HID device arrives or leaves: hidraw devices through udev,
// simulated keys through their folder ($KEYSIM_DIR).
#pragma once
#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QSocketNotifier;

namespace keytool {

class DeviceWatcher : public QObject {
  Q_OBJECT
 public:
  explicit DeviceWatcher(QObject* parent = nullptr);
  ~DeviceWatcher() override;
  // Starts watching; true when at least one source could be watched.
  bool Start();

 signals:
  void deviceChanged();

 private:
  void ReadUdev();
  void FolderChanged();
  struct Udev;
  Udev* udev_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  QFileSystemWatcher* folder_ = nullptr;
  QStringList simulated_;
};

// The simulated keys' device paths as the HID layer lists them now.
QStringList SimulatedDevicePaths();

}  // namespace keytool
