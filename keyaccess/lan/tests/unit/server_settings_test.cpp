// The server's limits from Setting.ini.
#include "lan/server_settings.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "testsupport/scratch_dir.h"

namespace {

using namespace qorv_ex::lan;

TEST(ServerSettings, DefaultsAndValuesFromTheFile) {
  testsupport::ScratchDir folder;
  // The file has not been written yet, so this reads the defaults of a missing Setting.ini.
  const ServerSettings none = read_server_settings(folder.file("Setting.ini"));
  EXPECT_EQ(none.bind_address, "0.0.0.0");
  EXPECT_EQ(none.max_clients, 64);
  EXPECT_EQ(none.max_clients_per_address, 16);
  EXPECT_EQ(none.max_blocks, 2000);
  EXPECT_EQ(none.message_timeout_ms, 10000);
  in_addr loopback{htonl(INADDR_LOOPBACK)}, ten{htonl(0x0A010101)};
  EXPECT_TRUE(none.allowed_clients.allows(loopback));

  folder.write_file("Setting.ini",
                    "[ConnectServer]\nPORT=3001\n[LanServer]\nBindAddress=127.0.0.1\nMaxClients=3\nMaxBlocks=-5\n"
                    "MaxClientsPerAddress=2\n"
                    "MessageTimeout=many\nAllowedClients=10.0.0.0/8\n");
  const ServerSettings set = read_server_settings(folder.file("Setting.ini"));
  EXPECT_EQ(set.bind_address, "127.0.0.1");
  EXPECT_EQ(set.max_clients, 3);
  EXPECT_EQ(set.max_clients_per_address, 2);
  EXPECT_EQ(set.max_blocks, 2000);        // not a positive number
  // The text "many" is not a number, so the default stays, and the valid settings around it still
  // apply.
  EXPECT_EQ(set.message_timeout_ms, 10000);
  EXPECT_TRUE(set.allowed_clients.allows(ten));
  // Loopback was allowed by default, but once a list is given an address outside it is refused.
  EXPECT_FALSE(set.allowed_clients.allows(loopback));
}

TEST(ServerSettings, BlockLimitsAreCapped) {
  // With a cap of 50, a request of 0 gets the whole cap, 1 and 50 pass as they are, and 51 is cut
  // to 50. A negative limit passes through unchanged.
  const std::pair<int, int> cases[] = {{0, 50}, {1, 1}, {50, 50}, {51, 50}, {32767, 50}, {-1, -1}};
  for (const auto& [requested, granted] : cases) EXPECT_EQ(capped_block_limit(requested, 50), granted) << requested;
}

}  // namespace
