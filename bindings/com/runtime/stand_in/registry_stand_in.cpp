// A plain file-backed registry store: one text file per hive. Enough for registering and
// finding in-process servers; the platform layer's store replaces it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry.h"

namespace platform::registry {
namespace {

// A hive is a flat list of these; the tree exists only in the backslashes of the paths.
struct Key {
  std::string path;  // as created
  std::vector<std::pair<std::string, Value>> values;
};
using Hive_ = std::vector<Key>;

// Folds ASCII letters only, which keeps the length unchanged; other bytes must match exactly.
std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}
bool same(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

// Drops one trailing backslash, then refuses a key that starts with a backslash or holds two in a
// row. "A\B\" becomes "A\B", while "\A" gives nullopt. An empty result means the root of the hive.
std::optional<std::string> normalise(std::string key) {
  if (!key.empty() && key.back() == '\\') key.pop_back();
  if (key.empty()) return key;
  if (key.front() == '\\' || key.find("\\\\") != std::string::npos) return std::nullopt;
  return key;
}

std::string parent_of(const std::string& key) {
  const auto cut = key.rfind('\\');
  return cut == std::string::npos ? std::string() : key.substr(0, cut);
}

// The names are indexed by the enumerator's value, so their order must follow that of Hive.
std::string hive_file(Hive hive) {
  static const char* const kNames[] = {"HKCU", "HKLM", "HKCR"};
  return store_dir() + "/" + kNames[static_cast<int>(hive)];
}

// Tabs separate fields and newlines end records in the file, so neither may appear raw. The path
// "A\B" is stored as "A\\B".
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// Undoes escape(); a lone backslash at the end is kept as it is.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Reads the whole hive; a file that cannot be opened gives an empty list. A bracketed line starts
// a key, and the value lines after it belong to that key. Value lines before the first key, or
// without a name and a type, are skipped.
Hive_ load(Hive hive) {
  Hive_ keys;
  std::ifstream in(hive_file(hive));
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      keys.push_back({unescape(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    std::istringstream fields(line);
    std::string name, type, data;
    if (keys.empty() || !std::getline(fields, name, '\t') || !std::getline(fields, type, '\t')) {
      continue;
    }
    // This read fails when nothing follows the type; `data` then stays empty, which is how an
    // empty string value comes back.
    std::getline(fields, data);
    Value value;
    if (type == "d") {
      value = static_cast<std::uint32_t>(std::strtoul(data.c_str(), nullptr, 10));
    } else if (type == "b") {
      Binary bytes;
      // Two hex digits make one byte; an odd digit at the end is ignored.
      for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(data.substr(i, 2), nullptr, 16)));
      }
      value = bytes;
    } else {
      value = unescape(data);
    }
    keys.back().values.emplace_back(unescape(name), value);
  }
  return keys;
}

// Rewrites the whole hive into a ".new" file and renames it over the old one, so a failed write
// leaves the previous contents in place.
bool save(Hive hive, const Hive_& keys) {
  std::error_code error;
  // The error is not tested here: if the folder is missing, opening the file fails and the flush
  // below reports it.
  std::filesystem::create_directories(store_dir(), error);
  const std::string file = hive_file(hive);
  const std::string temporary = file + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const Key& key : keys) {
      out << '[' << escape(key.path) << "]\n";
      for (const auto& [name, value] : key.values) {
        out << escape(name) << '\t';
        if (const auto* s = std::get_if<std::string>(&value)) {
          out << "s\t" << escape(*s);
        } else if (const auto* d = std::get_if<std::uint32_t>(&value)) {
          out << "d\t" << *d;
        } else {
          out << "b\t";
          static const char kHex[] = "0123456789abcdef";
          for (std::uint8_t b : std::get<Binary>(value)) out << kHex[b >> 4] << kHex[b & 15];
        }
        out << '\n';
      }
    }
    // Forces buffered data out, so that a write error shows before the rename. The stream is
    // closed at the end of this block, ahead of the rename.
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temporary, file, error);
  return !error;
}

// The pointer goes into the vector and is valid only until keys are added or erased.
Key* find(Hive_& keys, const std::string& path) {
  for (Key& k : keys) {
    if (same(k.path, path)) return &k;
  }
  return nullptr;
}

// Finds the key or appends it, parents first: "A\B\C" in an empty hive adds "A", "A\B" and
// "A\B\C". The reference is taken after the recursion, since each push_back may move the elements.
Key& create(Hive_& keys, const std::string& path) {
  if (Key* k = find(keys, path)) return *k;
  if (!path.empty() && path.find('\\') != std::string::npos) create(keys, parent_of(path));
  keys.push_back({path, {}});
  return keys.back();
}

}  // namespace

// Read from the environment on each call, so a change takes effect at once. A variable set to an
// empty string counts as unset for the first two.
std::string store_dir() {
  if (const char* dir = std::getenv("QORV_REGISTRY_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  if (const char* dir = std::getenv("XDG_CONFIG_HOME"); dir != nullptr && *dir != '\0') {
    return std::string(dir) + "/qorv-registry";
  }
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::string(home) + "/.config/qorv-registry" : std::string();
}

// The root exists even when the hive has no file.
bool key_exists(Hive hive, const std::string& key) {
  const auto path = normalise(key);
  if (!path) return false;
  Hive_ keys = load(hive);
  return path->empty() || find(keys, *path) != nullptr;
}

bool create_key(Hive hive, const std::string& key) {
  const auto path = normalise(key);
  if (!path) return false;
  if (path->empty()) return true;
  Hive_ keys = load(hive);
  create(keys, *path);
  return save(hive, keys);
}

bool delete_key(Hive hive, const std::string& key) {
  const auto path = normalise(key);
  if (!path || path->empty()) return false;
  Hive_ keys = load(hive);
  // The closing backslash limits the match to real descendants: deleting "A\B" takes "A\B\C" but
  // leaves "A\BC".
  const std::string prefix = lower(*path) + "\\";
  const auto before = keys.size();
  std::erase_if(keys, [&](const Key& k) {
    const std::string l = lower(k.path);
    return l == lower(*path) || l.rfind(prefix, 0) == 0;
  });
  return keys.size() != before && save(hive, keys);
}

std::optional<std::vector<std::string>> subkeys(Hive hive, const std::string& key) {
  const auto path = normalise(key);
  if (!path) return std::nullopt;
  Hive_ keys = load(hive);
  if (!path->empty() && find(keys, *path) == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (const Key& k : keys) {
    // Only direct children pass. The root's own entry is its own parent by parent_of(), so the
    // empty path is excluded.
    if (same(parent_of(k.path), *path) && !k.path.empty()) {
      // Cuts off the parent and its backslash: for "A", the path "A\Run" gives "Run".
      names.push_back(k.path.substr(path->empty() ? 0 : path->size() + 1));
    }
  }
  return names;
}

// Creates the key and its missing parents. An existing value is replaced in place and keeps the
// spelling of its stored name.
bool set_value(Hive hive, const std::string& key, const std::string& name, const Value& value) {
  const auto path = normalise(key);
  if (!path) return false;
  Hive_ keys = load(hive);
  Key& k = create(keys, *path);
  for (auto& [n, v] : k.values) {
    if (same(n, name)) {
      v = value;
      return save(hive, keys);
    }
  }
  k.values.emplace_back(name, value);
  return save(hive, keys);
}

std::optional<Value> get_value(Hive hive, const std::string& key, const std::string& name) {
  const auto path = normalise(key);
  if (!path) return std::nullopt;
  Hive_ keys = load(hive);
  if (Key* k = find(keys, *path)) {
    for (const auto& [n, v] : k->values) {
      if (same(n, name)) return v;
    }
  }
  return std::nullopt;
}

bool delete_value(Hive hive, const std::string& key, const std::string& name) {
  const auto path = normalise(key);
  if (!path) return false;
  Hive_ keys = load(hive);
  Key* k = find(keys, *path);
  if (k == nullptr) return false;
  const auto removed = std::erase_if(k->values, [&](const auto& nv) { return same(nv.first, name); });
  // When nothing matched, the file is not rewritten and the result is false.
  return removed != 0 && save(hive, keys);
}

}  // namespace platform::registry
