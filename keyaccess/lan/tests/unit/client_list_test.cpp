// The server's list of connections: counts of connections and of machines, and the walks
// of the list exports.
#include "lan/client_list.h"

#include <gtest/gtest.h>

#include "keycore/result_codes.h"

namespace {

using namespace qorv_ex::lan;

TEST(ClientList, TwoConnectionsFromOneMachine) {
  ClientList list;
  ClientRecord found;
  EXPECT_EQ(list.find(1, false, found), kNoClient);
  list.add(7, "10.0.0.5");
  list.add(8, "10.0.0.5");
  list.set_hello(8, "BOX", "00-11-22-33-44-55");
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.machines(), 1);
  ASSERT_EQ(list.find(1, false, found), 0);
  EXPECT_EQ(found.socket, 7);
  EXPECT_EQ(list.find(2, false, found), kClientIndexOutOfRange);
  ASSERT_EQ(list.find(2, true, found), 0);
  EXPECT_EQ(found.socket, 8);
  EXPECT_EQ(found.computer_name, "BOX");
  EXPECT_EQ(found.adapter, "00-11-22-33-44-55");
  EXPECT_EQ(list.find(0, true, found), kClientIndexOutOfRange);
  EXPECT_EQ(list.find(-1, true, found), kClientIndexOutOfRange);

  // The counted record goes; the other connection of that machine stays uncounted.
  list.remove(7);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.machines(), 0);
  list.remove(99);  // no such socket
  EXPECT_EQ(list.count(), 1);
  list.clear();
  EXPECT_EQ(list.find(1, true, found), kNoClient);
}

TEST(ClientList, MachinesAreTheDistinctAddresses) {
  ClientList list;
  list.add(1, "10.0.0.1");
  list.add(2, "10.0.0.2");
  list.add(3, "10.0.0.1");
  EXPECT_EQ(list.machines(), 2);
  ClientRecord found;
  ASSERT_EQ(list.find(2, false, found), 0);
  EXPECT_EQ(found.ip, "10.0.0.2");
}

}  // namespace
