// keysim: creates, lists, shows, edits and removes the simulated keys in $KEYSIM_DIR.
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "keysim/key_state.h"
#include "keysim/key_store.h"
#include "text_codec.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: keysim [--dir DIR] COMMAND [ARGUMENTS]\n"
    "The keys live in DIR, or else in $KEYSIM_DIR.\n"
    "commands:\n"
    "  create user --name NAME [--id ID] [--version V] [--type T] [--custom-key CODE1 CODE2]\n"
    "  create master --name NAME [--id ID]\n"
    "  list\n"
    "  show NAME\n"
    "  set-memory NAME ADDR HEXBYTES       bytes of the 512-byte memory\n"
    "  set-protected NAME ADDR HEXBYTES    bytes of the 44-byte protected area\n"
    "  fault NAME [--fail-open on|off] [--fail-send on|off] [--fail-receive on|off]\n"
    "             [--fail-next N] [--force-status N|off] [--log on|off]\n"
    "  bus --fail-list on|off\n"
    "  remove NAME\n"
    "Numbers are decimal or 0x-prefixed hexadecimal; CODE1 and CODE2 are hexadecimal.\n";

class UsageError {
 public:
  explicit UsageError(std::string message) : message(std::move(message)) {}
  std::string message;
};

class Failure {
 public:
  explicit Failure(std::string message) : message(std::move(message)) {}
  std::string message;
};

// Arguments after the command word, consumed from the front.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}
  bool empty() const { return next_ >= words_.size(); }
  std::string take(const char* what) {
    if (empty()) throw UsageError(std::string("missing ") + what);
    return words_[next_++];
  }
  void expect_end() const {
    if (!empty()) throw UsageError("unexpected argument '" + words_[next_] + "'");
  }

 private:
  std::vector<std::string> words_;
  std::size_t next_ = 0;
};

std::uint64_t number(const std::string& text, std::uint64_t max, const char* what) {
  const auto value = keysim::text::parse_number(text, max);
  if (!value) throw UsageError(std::string("bad ") + what + " '" + text + "'");
  return *value;
}

std::uint32_t hex_code(const std::string& text) {
  const auto value = keysim::text::parse_hex_number(text, 0xFFFFFFFF);
  if (!value) throw UsageError("bad key code '" + text + "' (up to 8 hexadecimal digits)");
  return static_cast<std::uint32_t>(*value);
}

bool on_off(const std::string& text, const char* option) {
  if (text == "on") return true;
  if (text == "off") return false;
  throw UsageError(std::string(option) + " takes on or off");
}

std::string key_file(const std::string& dir, const std::string& name) {
  const std::string file = keysim::state_file(dir, keysim::kPathPrefix + name);
  if (file.empty())
    throw UsageError("bad key name '" + name + "' (letters, digits, '_', '-', '.'; not starting with '.')");
  return file;
}

std::string existing_key_file(const std::string& dir, const std::string& name) {
  std::string file = key_file(dir, name);
  if (!keysim::read_key(file)) throw Failure("no simulated key '" + name + "' in " + dir);
  return file;
}

void change_key(const std::string& file, const std::function<void(keysim::KeyState&)>& change) {
  if (!keysim::update_key(file, [&](keysim::KeyState& key) {
        change(key);
        return true;
      }))
    throw Failure("cannot update " + file);
}

int create(const std::string& dir, Arguments& args) {
  const std::string kind = args.take("kind (user or master)");
  if (kind != "user" && kind != "master") throw UsageError("kind must be user or master");
  const bool user = kind == "user";
  std::optional<std::string> name;
  std::uint32_t id = 0;
  std::uint8_t version = keysim::kUserKeyVersion;
  std::uint8_t type = keysim::kJumpKeyType;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> custom_key;
  while (!args.empty()) {
    const std::string option = args.take("option");
    if (option == "--name") {
      name = args.take("name");
    } else if (option == "--id") {
      id = static_cast<std::uint32_t>(number(args.take("id"), 0xFFFFFFFF, "id"));
    } else if (user && option == "--version") {
      version = static_cast<std::uint8_t>(number(args.take("version"), 0xFF, "version"));
    } else if (user && option == "--type") {
      type = static_cast<std::uint8_t>(number(args.take("type"), 0xFF, "type"));
    } else if (user && option == "--custom-key") {
      const std::uint32_t code1 = hex_code(args.take("CODE1"));
      custom_key = std::pair{code1, hex_code(args.take("CODE2"))};
    } else {
      throw UsageError("unknown option '" + option + "' for create " + kind);
    }
  }
  if (!name) throw UsageError("create needs --name");
  const std::string file = key_file(dir, *name);
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0) throw Failure("a simulated key '" + *name + "' exists already");
  keysim::KeyState key = user ? keysim::make_user_key(id, version, type) : keysim::make_master_key(id);
  if (custom_key) keysim::provision_custom_key(key, custom_key->first, custom_key->second);
  if (!keysim::write_key(file, key)) throw Failure("cannot write " + file);
  std::cout << keysim::kPathPrefix << *name << '\n';
  return kOk;
}

int list(const std::string& dir, Arguments& args) {
  args.expect_end();
  for (const std::string& path : keysim::list_paths(dir)) {
    const auto key = keysim::read_key(keysim::state_file(dir, path));
    if (!key) {
      std::cout << path << " unreadable\n";
      continue;
    }
    std::printf("%s %s id=0x%08x version=%u type=%u\n", path.c_str(),
                key->kind == keysim::KeyKind::Master ? "master" : "user", static_cast<unsigned>(key->id),
                static_cast<unsigned>(key->version), static_cast<unsigned>(key->type));
    std::fflush(stdout);
  }
  if (keysim::device_list_fails(dir)) std::cerr << "keysim: the device list is set to fail (bus --fail-list)\n";
  return kOk;
}

int show(const std::string& dir, Arguments& args) {
  const std::string name = args.take("name");
  args.expect_end();
  const auto key = keysim::read_key(existing_key_file(dir, name));
  if (!key) throw Failure("cannot read simulated key '" + name + "'");
  std::cout << keysim::format_state(*key);
  return kOk;
}

int set_bytes(const std::string& dir, Arguments& args, bool protected_area) {
  const std::string name = args.take("name");
  const std::size_t size = protected_area ? keysim::kProtectedSize : keysim::kMemorySize;
  const std::size_t address = number(args.take("address"), size - 1, "address");
  const std::string hex = args.take("hex bytes");
  args.expect_end();
  const auto bytes = keysim::text::parse_hex_bytes(hex);
  if (!bytes || bytes->empty()) throw UsageError("bad hex bytes '" + hex + "'");
  if (address + bytes->size() > size)
    throw UsageError("the bytes do not fit: the area has " + std::to_string(size) + " bytes");
  change_key(existing_key_file(dir, name), [&](keysim::KeyState& key) {
    std::uint8_t* area = protected_area ? key.protected_area.data() : key.memory.data();
    std::copy(bytes->begin(), bytes->end(), area + address);
  });
  return kOk;
}

int fault(const std::string& dir, Arguments& args) {
  const std::string name = args.take("name");
  std::vector<std::function<void(keysim::KeyState&)>> changes;
  while (!args.empty()) {
    const std::string option = args.take("option");
    if (option == "--fail-open" || option == "--fail-send" || option == "--fail-receive" || option == "--log") {
      const bool value = on_off(args.take("on or off"), option.c_str());
      changes.push_back([option, value](keysim::KeyState& key) {
        if (option == "--fail-open") key.faults.fail_open = value;
        else if (option == "--fail-send") key.faults.fail_send = value;
        else if (option == "--fail-receive") key.faults.fail_receive = value;
        else key.log_exchanges = value;
      });
    } else if (option == "--fail-next") {
      const auto count = static_cast<std::uint32_t>(number(args.take("count"), 0xFFFFFFFF, "count"));
      changes.push_back([count](keysim::KeyState& key) { key.faults.fail_next = count; });
    } else if (option == "--force-status") {
      const std::string value = args.take("status or off");
      const int status = value == "off" ? -1 : static_cast<int>(number(value, 0xFF, "status"));
      changes.push_back([status](keysim::KeyState& key) { key.faults.force_status = status; });
    } else {
      throw UsageError("unknown option '" + option + "' for fault");
    }
  }
  if (changes.empty()) throw UsageError("fault needs at least one option");
  change_key(existing_key_file(dir, name), [&](keysim::KeyState& key) {
    for (const auto& change : changes) change(key);
  });
  return kOk;
}

int bus(const std::string& dir, Arguments& args) {
  if (args.take("option") != "--fail-list") throw UsageError("bus takes --fail-list on|off");
  const bool fails = on_off(args.take("on or off"), "--fail-list");
  args.expect_end();
  if (!keysim::set_device_list_fails(dir, fails)) throw Failure("cannot change the bus flag in " + dir);
  return kOk;
}

int remove_key_command(const std::string& dir, Arguments& args) {
  const std::string name = args.take("name");
  args.expect_end();
  if (!keysim::remove_key(key_file(dir, name))) throw Failure("no simulated key '" + name + "' in " + dir);
  return kOk;
}

int run(int argc, char** argv) {
  std::string dir = keysim::store_dir();
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::cout << kUsageText;
      return kOk;
    }
    if (word == "--dir") {
      if (i + 1 >= argc) throw UsageError("--dir needs a folder");
      dir = argv[++i];
    } else {
      words.push_back(word);
    }
  }
  if (words.empty()) throw UsageError("no command");
  const std::string command = words.front();
  Arguments args({words.begin() + 1, words.end()});
  using Handler = int (*)(const std::string&, Arguments&);
  const std::pair<const char*, Handler> handlers[] = {
      {"create", create},
      {"list", list},
      {"show", show},
      {"set-memory", [](const std::string& d, Arguments& a) { return set_bytes(d, a, false); }},
      {"set-protected", [](const std::string& d, Arguments& a) { return set_bytes(d, a, true); }},
      {"fault", fault},
      {"bus", bus},
      {"remove", remove_key_command},
  };
  for (const auto& [word, handler] : handlers) {
    if (command != word) continue;
    if (dir.empty()) throw UsageError("no folder of simulated keys: set KEYSIM_DIR or pass --dir");
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) throw Failure("no folder " + dir);
    return handler(dir, args);
  }
  throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "keysim: " << error.message << '\n' << kUsageText;
    return kUsage;
  } catch (const Failure& error) {
    std::cerr << "keysim: " << error.message << '\n';
    return kFailed;
  } catch (const std::exception& error) {
    std::cerr << "keysim: " << error.what() << '\n';
    return kFailed;
  }
}
