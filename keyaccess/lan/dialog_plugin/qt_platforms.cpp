/*
 * Builds the list of platforms to start Qt on by filtering the requested names, in their order,
 * through two tests. The plugin metadata is gathered once per call; each name is then looked up
 * there, and only an installed X11 or Wayland platform goes on to the probe program. Probes run
 * one after another and nothing is cached, so two silent servers cost the caller both time limits.
 */
#include "lan/dialog_plugin/qt_platforms.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>
#include <cstdlib>

#include "lan/dialog_plugin/display_probe.h"
#include "platform/paths.h"

namespace connect_dialog {

namespace {

// A variable set to the empty string counts as unset.
bool variable_set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The probe program lies in a folder of its own beside the plugin.
std::string probe_program() {
  return platform::module_folder(reinterpret_cast<const void*>(&usable_qt_platforms)) + QORV_DISPLAY_PROBE;
}

bool x_server_answers() { return display_server_answers(probe_program(), DisplayServer::X11); }

bool wayland_server_answers() {
  if (variable_set("WAYLAND_SOCKET")) return true;  // a connection handed down: probing would use it up
  return display_server_answers(probe_program(), DisplayServer::Wayland);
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
    // metaData() reads the keys without loading the plugin; a file that is no Qt plugin yields an
    // empty object and adds nothing.
    for (const QString& file : dir.entryList(QDir::Files)) add_keys(QPluginLoader(dir.filePath(file)).metaData());
  }
  for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) add_keys(plugin.metaData());
  return keys;
}

QStringList requested_platforms() {
  // This list replaces the display variables entirely, even when nothing but separators leaves it
  // empty.
  if (variable_set("QT_QPA_PLATFORM")) return qEnvironmentVariable("QT_QPA_PLATFORM").split(';', Qt::SkipEmptyParts);
  QStringList platforms;
  if (variable_set("DISPLAY")) platforms << "xcb";
  if (variable_set("WAYLAND_DISPLAY")) {
    // With both displays set, a session type of "wayland" gives wayland, xcb; any other gives xcb,
    // wayland.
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
  // The prefix also covers variants such as "wayland-egl".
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
