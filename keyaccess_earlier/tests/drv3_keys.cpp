#include "drv3_keys.h"

#include <fstream>
#include <stdexcept>

#include "keysim/key_store.h"
#include "nt_keydrv3/memory_map.h"
#include "nt_keydrv3/sim_device.h"

namespace qorv_ex3_test {

std::string Drv3Keys::file(const std::string& name) const {
  const std::string path = std::string(nt_keydrv3::sim::kFamily.path_prefix) + name;
  const std::string file = keysim::state_file(keys_.dir(), path, nt_keydrv3::sim::kFamily);
  if (file.empty()) throw std::invalid_argument("bad key name " + name);
  return file;
}

std::string Drv3Keys::add(const std::string& name, std::uint32_t id, std::uint8_t version, std::uint8_t type) {
  keysim::KeyState key = nt_keydrv3::sim::make_key(id, version, type);
  key.log_exchanges = true;
  if (!keysim::write_key(file(name), key)) throw std::runtime_error("cannot write key " + name);
  return std::string(nt_keydrv3::sim::kFamily.path_prefix) + name;
}

void Drv3Keys::update(const std::string& name, const std::function<void(keysim::KeyState&)>& change) {
  if (!keysim::update_key(file(name), [&](keysim::KeyState& key) {
        change(key);
        return true;
      }))
    throw std::runtime_error("cannot update key " + name);
}

keysim::KeyState Drv3Keys::state(const std::string& name) const {
  const auto key = keysim::read_key(file(name));
  if (!key) throw std::runtime_error("cannot read key " + name);
  return *key;
}

void Drv3Keys::set_faults(const std::string& name, const keysim::FaultSettings& faults) {
  update(name, [&](keysim::KeyState& key) { key.faults = faults; });
}

void Drv3Keys::put_data(const std::string& name, int offset, const std::vector<std::uint8_t>& bytes) {
  update(name, [&](keysim::KeyState& key) {
    std::copy(bytes.begin(), bytes.end(), key.memory.begin() + nt_keydrv3::kDataAreaAddress + offset);
  });
}

std::vector<std::uint8_t> Drv3Keys::data(const std::string& name, int offset, int length) const {
  const keysim::KeyState key = state(name);
  const auto first = key.memory.begin() + nt_keydrv3::kDataAreaAddress + offset;
  return {first, first + length};
}

std::vector<std::string> Drv3Keys::log(const std::string& name) const {
  std::vector<std::string> lines;
  std::ifstream in(keysim::exchange_log_file(file(name)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void Drv3Keys::clear_log(const std::string& name) {
  std::ofstream(keysim::exchange_log_file(file(name)), std::ios::trunc);
}

}  // namespace qorv_ex3_test
