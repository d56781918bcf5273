/*
 * Reads the server's limits from the settings file, falling back to the defaults in
 * ServerSettings, and caps the block limits of requests.
 */
#include "lan/server_settings.h"

#include "platform/profile.h"

namespace qorv_ex::lan {

namespace {
int positive_or(const std::string& key, int def, const std::string& file) {
  const int value = platform::profile::get_int(kServerSection, key, def, file);
  // Zero and negative values also give the default: MaxClients=-5 becomes 64.
  return value > 0 ? value : def;
}
}  // namespace

ServerSettings read_server_settings(const std::string& file) {
  ServerSettings s;
  s.bind_address = platform::profile::get_string(kServerSection, "BindAddress", s.bind_address, file);
  s.max_clients = positive_or("MaxClients", s.max_clients, file);
  s.max_clients_per_address = positive_or("MaxClientsPerAddress", s.max_clients_per_address, file);
  s.max_blocks = positive_or("MaxBlocks", s.max_blocks, file);
  s.message_timeout_ms = positive_or("MessageTimeout", s.message_timeout_ms, file);
  s.allowed_clients = AllowedClients(platform::profile::get_string(kServerSection, "AllowedClients", "", file));
  return s;
}

int capped_block_limit(int requested, int cap) {
  // With a cap of 2000, 0 and 5000 give 2000, 300 stays 300 and -1 stays -1.
  if (requested == 0 || requested > cap) return cap;
  return requested;
}

}  // namespace qorv_ex::lan
