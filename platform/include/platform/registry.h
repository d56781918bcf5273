// A small hierarchical store in place of the Windows registry: hives, keys, and named
// string, DWORD and binary values. One file per hive, in $QORV_REGISTRY_DIR when set,
// else $XDG_CONFIG_HOME/qorv-registry (else ~/.config/qorv-registry). Every change is
// written atomically under a file lock, so processes share the store safely.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::registry {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

// "" is the default value of a key. Key paths use "\" between levels; names compare
// without case and keep the case they were created with.
using Binary = std::vector<std::uint8_t>;
using Value = std::variant<std::string, std::uint32_t, Binary>;

bool key_exists(Hive hive, const std::string& key);
bool create_key(Hive hive, const std::string& key);  // with its parents
// Removes the key with everything below it.
bool delete_key(Hive hive, const std::string& key);
// Names of the direct subkeys, in the order they were created.
std::optional<std::vector<std::string>> subkeys(Hive hive, const std::string& key);

bool set_value(Hive hive, const std::string& key, const std::string& name, const Value& value);
std::optional<Value> get_value(Hive hive, const std::string& key, const std::string& name);
bool delete_value(Hive hive, const std::string& key, const std::string& name);

// Folder of the hive files.
std::string store_dir();

}  // namespace platform::registry
