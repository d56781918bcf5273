/*
 * Manages simulated keys for tests, each kept as a state file in a scratch folder that KEYSIM_DIR
 * names. Tests add a key by name, change its state through update() and read back the state or the
 * log of exchanged reports. Failed key operations throw, so a test does not carry on with a key
 * that was not set up.
 */
#include "testsupport/sim_keys.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "keysim/key_store.h"

namespace testsupport {
namespace {

std::vector<std::uint8_t> hex_to_bytes(const std::string& hex) {
  // Digits are taken in pairs: "01ff" gives 1 and 255, while "01f" throws.
  if (hex.size() % 2 != 0) throw std::runtime_error("odd hex in exchange log: " + hex);
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace

// env_ needs the folder's path, so dir_ must be declared before it.
SimKeys::SimKeys() : env_("KEYSIM_DIR", dir_.path()) {}

std::string SimKeys::path(const std::string& name) { return keysim::kPathPrefix + name; }

// Maps a key name to its state file, whereas path() gives the prefixed name that the add functions
// return. An empty result from state_file() is turned into an exception here, before the other
// methods can use it as a path.
std::string SimKeys::file(const std::string& name) const {
  const std::string file = keysim::state_file(dir(), path(name));
  if (file.empty()) throw std::invalid_argument("bad simulated key name: " + name);
  return file;
}

std::string SimKeys::add_user_key(const std::string& name, std::uint32_t id, std::uint8_t version,
                                  std::uint8_t type) {
  if (!keysim::write_key(file(name), keysim::make_user_key(id, version, type)))
    throw std::runtime_error("cannot write simulated key " + name);
  return path(name);
}

std::string SimKeys::add_master_key(const std::string& name, std::uint32_t id) {
  if (!keysim::write_key(file(name), keysim::make_master_key(id)))
    throw std::runtime_error("cannot write simulated key " + name);
  return path(name);
}

void SimKeys::remove(const std::string& name) {
  if (!keysim::remove_key(file(name))) throw std::runtime_error("no simulated key " + name);
}

// Common route for provision(), set_faults() and set_logging(): the callback edits the key state
// handed to it by update_key(), and a failed update throws.
void SimKeys::update(const std::string& name, const std::function<void(keysim::KeyState&)>& change) {
  if (!keysim::update_key(file(name), [&](keysim::KeyState& key) {
        change(key);
        return true;
      }))
    throw std::runtime_error("cannot update simulated key " + name);
}

void SimKeys::provision(const std::string& name, std::uint32_t code1, std::uint32_t code2) {
  update(name, [&](keysim::KeyState& key) { keysim::provision_custom_key(key, code1, code2); });
}

void SimKeys::set_faults(const std::string& name, const keysim::FaultSettings& faults) {
  update(name, [&](keysim::KeyState& key) { key.faults = faults; });
}

void SimKeys::set_logging(const std::string& name, bool on) {
  update(name, [&](keysim::KeyState& key) { key.log_exchanges = on; });
}

void SimKeys::set_device_list_fails(bool fails) {
  if (!keysim::set_device_list_fails(dir(), fails)) throw std::runtime_error("cannot set the bus flag");
}

// Returns a copy, so edits to it do not reach the stored key; use update() for those.
keysim::KeyState SimKeys::state(const std::string& name) const {
  const auto key = keysim::read_key(file(name));
  if (!key) throw std::runtime_error("cannot read simulated key " + name);
  return *key;
}

std::vector<Exchange> SimKeys::exchanges(const std::string& name) const {
  std::vector<Exchange> log;
  // If the log cannot be opened, the loop ends at once and the list is empty.
  std::ifstream in(keysim::exchange_log_file(file(name)));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string direction, hex;
    // A line holds a direction and hex digits, so "send 0102" becomes a Send with bytes 1 and 2. A
    // line without digits gives an empty report.
    words >> direction >> hex;
    Exchange exchange;
    if (direction == "send") exchange.direction = Exchange::Direction::Send;
    else if (direction == "recv") exchange.direction = Exchange::Direction::Receive;
    else throw std::runtime_error("bad exchange log line: " + line);
    exchange.report = hex_to_bytes(hex);
    log.push_back(std::move(exchange));
  }
  return log;
}

std::vector<std::vector<std::uint8_t>> SimKeys::sent_requests(const std::string& name) const {
  std::vector<std::vector<std::uint8_t>> requests;
  for (const Exchange& exchange : exchanges(name)) {
    // Skipping empty reports also keeps begin() + 1 below within range.
    if (exchange.direction != Exchange::Direction::Send || exchange.report.empty()) continue;
    // The first byte of the report is left out: 00 01 02 is returned as 01 02.
    requests.emplace_back(exchange.report.begin() + 1, exchange.report.end());
  }
  return requests;
}

void SimKeys::clear_log(const std::string& name) {
  // Opening with trunc empties the log, and the temporary stream closes it at once.
  std::ofstream(keysim::exchange_log_file(file(name)), std::ios::trunc);
}

}  // namespace testsupport
