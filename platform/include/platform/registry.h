// A small hierarchical store in place of the Windows registry: hives, keys, and named
// string, DWORD and binary values. One file per hive, in $QORV_REGISTRY_DIR when set,
// else $XDG_CONFIG_HOME/qorv-registry (else ~/.config/qorv-registry). Every change is
// written atomically under a file lock, so processes share the store safely; a change that
// leaves a hive as it was does not write it. All functions are thread-safe and throw nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::registry {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

// "" is the default value of a key. Key paths use "\" between levels ("" is the hive's
// root; one trailing "\" is ignored; empty levels make the path invalid); names compare
// without case and keep the case they were created with.
// A hive file that cannot be read or understood makes every call on that hive fail
// (false / nullopt), so that a change never overwrites what could not be read.
using Binary = std::vector<std::uint8_t>;
using Value = std::variant<std::string, std::uint32_t, Binary>;

bool key_exists(Hive hive, const std::string& key);
bool create_key(Hive hive, const std::string& key);  // with its parents; true if it exists
// Removes the key with everything below it; false when it does not exist (or is the root).
bool delete_key(Hive hive, const std::string& key);
// Names of the direct subkeys, in the order they were created; nullopt for a missing key.
std::optional<std::vector<std::string>> subkeys(Hive hive, const std::string& key);

// Creates the key (with its parents) when it does not exist yet.
bool set_value(Hive hive, const std::string& key, const std::string& name, const Value& value);
std::optional<Value> get_value(Hive hive, const std::string& key, const std::string& name);
bool delete_value(Hive hive, const std::string& key, const std::string& name);  // false: none

// Gathers the changes that its thread makes while it lives and writes them when it ends,
// each hive at most once, and not at all when the hive comes out as it was: a series of
// changes (a server's registration) costs one rewrite, and none when it is in place
// already. Reads in that thread see the gathered changes; other threads and processes see
// them at the end. At the end the changes are made again on the hive as it is then, under
// its lock, so that a change made meanwhile elsewhere is kept. A batch inside another one
// adds to the outer one.
class Batch {
 public:
  Batch();
  ~Batch();  // commit()
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  // Writes the gathered changes; false when a changed hive could not be written. Changes
  // made afterwards in this thread are written at once again. Only the outermost batch
  // writes; an inner one answers true.
  bool commit();

 private:
  bool outermost_;
  bool open_;
};

// Folder of the hive files ("" when no folder can be determined).
std::string store_dir();

}  // namespace platform::registry
