#include "platform/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/file_io.h"
#include "platform/file_lock.h"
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

struct HiveContent {
  std::string bytes;  // as read, to tell whether a change left the hive as it was
  Node root;
};

std::optional<HiveContent> load(const std::string& path) {
  if (path.empty()) return std::nullopt;
  auto content = platform::files::read_whole_file(path);
  if (content.status == ReadStatus::Missing) return HiveContent{};
  if (content.status != ReadStatus::Ok) return std::nullopt;
  auto root = detail::parse(content.bytes);
  if (!root) return std::nullopt;
  return HiveContent{std::move(content.bytes), std::move(*root)};
}

// Walks down `levels` from `root`; nullptr when a level is missing.
template <class N>
N* find(N& root, const std::vector<std::string>& levels) {
  N* node = &root;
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

// Edits a hive's tree, sets `changed` when it altered anything and returns the call's
// verdict. It owns what it needs, since a batch makes it once more at its end.
using Change = std::function<bool(Node& root, bool& changed)>;

// Read-modify-write of one hive under both locks; the hive is written only when `change`
// altered the tree and the result differs from the file. The verdict of `change`, or
// false when the hive cannot be read or written.
bool rewrite(Hive hive, const Change& change) {
  const std::string path = hive_path(hive);
  if (path.empty() || !platform::files::make_dirs(store_dir(), 0700)) return false;
  std::lock_guard guard(change_mutex);
  const platform::files::FileLock lock({path + ".lock", AT_FDCWD, O_RDWR | O_CREAT | O_NOFOLLOW, 0600},
                                       platform::files::LockMode::Exclusive);
  if (!lock.held()) return false;
  auto hive_content = load(path);
  if (!hive_content) return false;
  bool changed = false;
  const bool result = change(hive_content->root, changed);
  if (!changed) return result;
  const std::string content = detail::serialize(hive_content->root);
  if (content != hive_content->bytes && !platform::files::replace_file(path, content, 0600))
    return false;
  return result;
}

// The changes of this thread's open batch: per hive, the tree as they left it and the
// changes themselves.
struct PendingHive {
  Node tree;
  std::vector<Change> changes;
};
struct PendingBatch {
  std::optional<PendingHive> hives[3];
  std::optional<PendingHive>& of(Hive hive) { return hives[static_cast<int>(hive)]; }
};
thread_local std::optional<PendingBatch> pending;

// Makes a change now, or in the open batch's tree (read when the batch first needs it).
bool modify(Hive hive, Change change) {
  if (!pending) return rewrite(hive, change);
  auto& gathered = pending->of(hive);
  if (!gathered) {
    auto hive_content = load(hive_path(hive));
    if (!hive_content) return false;
    gathered.emplace().tree = std::move(hive_content->root);
  }
  bool changed = false;
  const bool result = change(gathered->tree, changed);
  if (changed) gathered->changes.push_back(std::move(change));
  return result;
}

// Calls `read` with the hive's tree as this thread sees it (nullptr when the hive cannot
// be read): a consistent snapshot, since files are replaced atomically.
template <class Read>
auto read_tree(Hive hive, Read read) {
  if (pending && pending->of(hive)) return read(&pending->of(hive)->tree);
  const auto hive_content = load(hive_path(hive));
  return read(hive_content ? &hive_content->root : nullptr);
}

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
    if (!levels) return false;
    return read_tree(hive, [&](const Node* root) { return root && find(*root, *levels); });
  } catch (...) {
    return false;
  }
}

bool create_key(Hive hive, const std::string& key) {
  try {
    auto levels = detail::split_key_path(key);
    if (!levels) return false;
    return modify(hive, [levels = std::move(*levels)](Node& root, bool& changed) {
      changed = !find(root, levels);
      find_or_create(root, levels);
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
    std::string last = std::move(levels->back());
    levels->pop_back();
    return modify(hive,
                  [levels = std::move(*levels), last = std::move(last)](Node& root, bool& changed) {
                    Node* parent = find(root, levels);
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
    if (!levels) return std::nullopt;
    return read_tree(hive, [&](const Node* root) -> std::optional<std::vector<std::string>> {
      const Node* node = root ? find(*root, *levels) : nullptr;
      if (!node) return std::nullopt;
      std::vector<std::string> names;
      names.reserve(node->children.size());
      for (const auto& child : node->children) names.push_back(child->name);
      return names;
    });
  } catch (...) {
    return std::nullopt;
  }
}

bool set_value(Hive hive, const std::string& key, const std::string& name, const Value& value) {
  try {
    auto levels = detail::split_key_path(key);
    if (!levels) return false;
    return modify(hive, [levels = std::move(*levels), name, value](Node& root, bool& changed) {
      Node& node = find_or_create(root, levels);
      const Value* in_place = node.value(name);
      changed = !in_place || *in_place != value;
      if (changed) node.set_value(name, value);
      return true;
    });
  } catch (...) {
    return false;
  }
}

std::optional<Value> get_value(Hive hive, const std::string& key, const std::string& name) {
  try {
    const auto levels = detail::split_key_path(key);
    if (!levels) return std::nullopt;
    return read_tree(hive, [&](const Node* root) -> std::optional<Value> {
      const Node* node = root ? find(*root, *levels) : nullptr;
      const Value* data = node ? node->value(name) : nullptr;
      if (!data) return std::nullopt;
      return *data;
    });
  } catch (...) {
    return std::nullopt;
  }
}

bool delete_value(Hive hive, const std::string& key, const std::string& name) {
  try {
    auto levels = detail::split_key_path(key);
    if (!levels) return false;
    return modify(hive, [levels = std::move(*levels), name](Node& root, bool& changed) {
      Node* node = find(root, levels);
      changed = node && node->remove_value(name);
      return changed;
    });
  } catch (...) {
    return false;
  }
}

Batch::Batch() : outermost_(!pending), open_(true) {
  if (outermost_) pending.emplace();
}

Batch::~Batch() { commit(); }

bool Batch::commit() {
  if (!outermost_ || !open_) return true;
  open_ = false;
  try {
    PendingBatch gathered = std::move(*pending);
    pending.reset();  // from here on, changes are written at once
    bool written = true;
    for (int hive = 0; hive < 3; ++hive) {
      const auto& changes = gathered.hives[hive];
      if (!changes || changes->changes.empty()) continue;
      written = rewrite(static_cast<Hive>(hive),
                        [&](Node& root, bool& changed) {
                          for (const Change& change : changes->changes) {
                            bool this_one = false;
                            change(root, this_one);
                            changed = changed || this_one;
                          }
                          return true;
                        }) &&
                written;
    }
    return written;
  } catch (...) {
    pending.reset();
    return false;
  }
}

}  // namespace platform::registry
