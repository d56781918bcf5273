#include "platform/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/file_io.h"
#include "registry_hive.h"

namespace platform::registry {
namespace {

using detail::Node;
using platform::files::ReadStatus;

// Serialises the changes of this process; the lock file serialises processes.
std::mutex change_mutex;

const char* hive_file_name(Hive hive) {
  switch (hive) {
    case Hive::CurrentUser:
      return "HKCU.hive";
    case Hive::LocalMachine:
      return "HKLM.hive";
    case Hive::ClassesRoot:
      return "HKCR.hive";
  }
  return nullptr;
}

std::string non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string home_dir() {
  std::string home = non_empty_env("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir)
    return found->pw_dir;
  return "";
}

std::string hive_path(Hive hive) {
  const char* name = hive_file_name(hive);
  const std::string dir = store_dir();
  if (!name || dir.empty()) return "";
  return dir + "/" + name;
}

std::optional<Node> load(const std::string& path) {
  if (path.empty()) return std::nullopt;
  auto content = platform::files::read_whole_file(path);
  if (content.status == ReadStatus::Missing) return Node{};
  if (content.status != ReadStatus::Ok) return std::nullopt;
  return detail::parse(content.bytes);
}

// Walks down `levels` from `root`; nullptr when a level is missing.
Node* find(Node& root, const std::vector<std::string>& levels) {
  Node* node = &root;
  for (const auto& level : levels) {
    node = node->child(level);
    if (!node) return nullptr;
  }
  return node;
}

Node& find_or_create(Node& root, const std::vector<std::string>& levels) {
  Node* node = &root;
  for (const auto& level : levels) node = &node->add_child(level);
  return *node;
}

// Read-modify-write of one hive under both locks. `change` edits the tree, sets `changed`
// when it altered anything (only then is the hive written) and returns the call's
// verdict; false as well when the hive cannot be read or written.
template <class Change>
bool modify(Hive hive, Change change) {
  const std::string path = hive_path(hive);
  if (path.empty() || !platform::files::make_dirs(store_dir(), 0700)) return false;
  std::lock_guard guard(change_mutex);
  platform::files::FileLock lock(path + ".lock", O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (!lock.held()) return false;
  auto root = load(path);
  if (!root) return false;
  bool changed = false;
  const bool result = change(*root, changed);
  if (changed && !platform::files::replace_file(path, detail::serialize(*root), 0600))
    return false;
  return result;
}

// A consistent snapshot of a hive for reading: files are replaced atomically, so no
// lock is needed.
std::optional<Node> snapshot(Hive hive) { return load(hive_path(hive)); }

}  // namespace

std::string store_dir() {
  std::string dir = non_empty_env("QORV_REGISTRY_DIR");
  if (!dir.empty()) return dir;
  dir = non_empty_env("XDG_CONFIG_HOME");
  if (!dir.empty() && dir.front() == '/') return dir + "/qorv-registry";
  dir = home_dir();
  if (dir.empty()) return "";
  return dir + "/.config/qorv-registry";
}

bool key_exists(Hive hive, const std::string& key) {
  try {
    const auto levels = detail::split_key_path(key);
    auto root = levels ? snapshot(hive) : std::nullopt;
    return root && find(*root, *levels);
  } catch (...) {
    return false;
  }
}

bool create_key(Hive hive, const std::string& key) {
  try {
    const auto levels = detail::split_key_path(key);
    if (!levels) return false;
    return modify(hive, [&](Node& root, bool& changed) {
      changed = !find(root, *levels);
      find_or_create(root, *levels);
      return true;
    });
  } catch (...) {
    return false;
  }
}

bool delete_key(Hive hive, const std::string& key) {
  try {
    auto levels = detail::split_key_path(key);
    if (!levels || levels->empty()) return false;
    const std::string last = levels->back();
    levels->pop_back();
    return modify(hive, [&](Node& root, bool& changed) {
      Node* parent = find(root, *levels);
      changed = parent && parent->remove_child(last);
      return changed;
    });
  } catch (...) {
    return false;
  }
}

std::optional<std::vector<std::string>> subkeys(Hive hive, const std::string& key) {
  try {
    const auto levels = detail::split_key_path(key);
    auto root = levels ? snapshot(hive) : std::nullopt;
    const Node* node = root ? find(*root, *levels) : nullptr;
    if (!node) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(node->children.size());
    for (const auto& child : node->children) names.push_back(child->name);
    return names;
  } catch (...) {
    return std::nullopt;
  }
}

bool set_value(Hive hive, const std::string& key, const std::string& name, const Value& value) {
  try {
    const auto levels = detail::split_key_path(key);
    if (!levels) return false;
    return modify(hive, [&](Node& root, bool& changed) {
      find_or_create(root, *levels).set_value(name, value);
      changed = true;
      return true;
    });
  } catch (...) {
    return false;
  }
}

std::optional<Value> get_value(Hive hive, const std::string& key, const std::string& name) {
  try {
    const auto levels = detail::split_key_path(key);
    auto root = levels ? snapshot(hive) : std::nullopt;
    const Node* node = root ? find(*root, *levels) : nullptr;
    const Value* data = node ? node->value(name) : nullptr;
    if (!data) return std::nullopt;
    return *data;
  } catch (...) {
    return std::nullopt;
  }
}

bool delete_value(Hive hive, const std::string& key, const std::string& name) {
  try {
    const auto levels = detail::split_key_path(key);
    if (!levels) return false;
    return modify(hive, [&](Node& root, bool& changed) {
      Node* node = find(root, *levels);
      changed = node && node->remove_value(name);
      return changed;
    });
  } catch (...) {
    return false;
  }
}

}  // namespace platform::registry
