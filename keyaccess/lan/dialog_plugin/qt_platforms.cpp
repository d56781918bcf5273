#include "lan/dialog_plugin/qt_platforms.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>
#include <cstdlib>

namespace connect_dialog {

namespace {

bool variable_set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A display server's client library, opened for one probe. Missing, the platform that
// needs it cannot start either.
class ClientLibrary {
 public:
  explicit ClientLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
  ~ClientLibrary() {
    if (handle_) dlclose(handle_);
  }
  ClientLibrary(const ClientLibrary&) = delete;
  ClientLibrary& operator=(const ClientLibrary&) = delete;

  template <typename Function>
  Function* function(const char* name) const {
    return handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
  }

 private:
  void* handle_;
};

// Both connect as Qt's plugins do (to the server that DISPLAY or WAYLAND_DISPLAY names), so
// that authorisation and forwarded displays count as they will for Qt.
bool x_server_answers() {
  const ClientLibrary xcb("libxcb.so.1");
  auto* connect = xcb.function<void*(const char*, int*)>("xcb_connect");
  auto* has_error = xcb.function<int(void*)>("xcb_connection_has_error");
  auto* disconnect = xcb.function<void(void*)>("xcb_disconnect");
  if (!connect || !has_error || !disconnect) return false;
  void* connection = connect(nullptr, nullptr);
  const bool answered = has_error(connection) == 0;
  disconnect(connection);  // also frees the error object of a failed connection
  return answered;
}

bool wayland_server_answers() {
  if (variable_set("WAYLAND_SOCKET")) return true;  // a connection handed down: probing would use it up
  const ClientLibrary wayland("libwayland-client.so.0");
  auto* connect = wayland.function<void*(const char*)>("wl_display_connect");
  auto* disconnect = wayland.function<void(void*)>("wl_display_disconnect");
  if (!connect || !disconnect) return false;
  void* display = connect(nullptr);
  if (!display) return false;
  disconnect(display);
  return true;
}

// The keys of the platform plugins that Qt can find, where it looks for them.
QSet<QString> installed_platforms() {
  QStringList folders;
  if (variable_set("QT_QPA_PLATFORM_PLUGIN_PATH")) folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  for (const QString& path : QCoreApplication::libraryPaths()) folders << path + "/platforms";
  QSet<QString> keys;
  const auto add_keys = [&keys](const QJsonObject& meta_data) {
    for (const auto& key : meta_data.value("MetaData").toObject().value("Keys").toArray())
      keys.insert(key.toString().toLower());
  };
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files)) add_keys(QPluginLoader(dir.filePath(file)).metaData());
  }
  for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) add_keys(plugin.metaData());
  return keys;
}

QStringList requested_platforms() {
  if (variable_set("QT_QPA_PLATFORM")) return qEnvironmentVariable("QT_QPA_PLATFORM").split(';', Qt::SkipEmptyParts);
  QStringList platforms;
  if (variable_set("DISPLAY")) platforms << "xcb";
  if (variable_set("WAYLAND_DISPLAY")) {
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland")
      platforms.prepend("wayland");
    else
      platforms << "wayland";
  }
  return platforms;
}

bool usable(const QString& platform, const QSet<QString>& installed) {
  const QString name = platform.section(':', 0, 0).toLower();  // "name:arguments"
  if (!installed.contains(name)) return false;
  if (name == "xcb") return x_server_answers();
  if (name.startsWith("wayland")) return wayland_server_answers();
  return true;  // offscreen, vnc and the like need no display server
}

}  // namespace

std::string usable_qt_platforms() {
  const QSet<QString> installed = installed_platforms();
  QStringList platforms;
  for (const QString& platform : requested_platforms())
    if (usable(platform, installed)) platforms << platform;
  return platforms.join(';').toStdString();
}

}  // namespace connect_dialog
