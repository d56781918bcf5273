// The device side as the HID simulator backend sees it: files, faults, the last answer and
// the exchange log.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>
#include <vector>

#include "keysim/key_store.h"
#include "testsupport/sim_keys.h"

namespace keysim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::Exchange;

const Bytes kIdVersion = {kWriteReportId, 0x01, 0x05, 0x01};

bool send(const std::string& file, const Bytes& report) {
  return device_set_feature(file, report.data(), report.size());
}

Bytes receive(const std::string& file, std::size_t length = kReportLength) {
  Bytes report(length, 0xEE);
  report[0] = kReadReportId;
  if (!device_get_feature(file, report.data(), report.size())) return {};
  return report;
}

Bytes write_byte(std::uint16_t address, std::uint8_t value) {
  return {kWriteReportId, 0x07, 0x08, 0x11, static_cast<std::uint8_t>(address < 256 ? 0x40 : 0x60),
          static_cast<std::uint8_t>(address & 0xFF), value};
}

class Device : public ::testing::Test {
 protected:
  testsupport::SimKeys keys;
};

TEST_F(Device, StoreFolderComesFromTheEnvironment) { EXPECT_EQ(store_dir(), keys.dir()); }

TEST_F(Device, ListsKeysSortedByName) {
  keys.add_user_key("zeta", 1);
  keys.add_master_key("alpha", 2);
  keys.add_user_key("mid.key-2", 3);
  // Not keys: other files, leftovers of a save, hidden names, links.
  std::ofstream(keys.dir() + "/notes.txt") << "x";
  std::ofstream(keys.dir() + "/zeta.key.tmp-abcdef") << "x";
  std::ofstream(keys.dir() + "/.hidden.key") << "x";
  ASSERT_EQ(::symlink((keys.dir() + "/zeta.key").c_str(), (keys.dir() + "/link.key").c_str()), 0);
  EXPECT_EQ(list_paths(keys.dir()), (std::vector<std::string>{"sim:alpha", "sim:mid.key-2", "sim:zeta"}));
  EXPECT_TRUE(list_paths("").empty());
  EXPECT_TRUE(list_paths(keys.dir() + "/missing").empty());
}

TEST_F(Device, DevicePathsMapToFilesInsideTheFolder) {
  EXPECT_EQ(state_file(keys.dir(), "sim:k1"), keys.dir() + "/k1.key");
  for (const char* bad : {"k1", "sim:", "sim:../k1", "sim:a/b", "sim:.k1", "/dev/hidraw0", "sim:a b"})
    EXPECT_EQ(state_file(keys.dir(), bad), "") << bad;
  EXPECT_EQ(state_file("", "sim:k1"), "");
}

TEST_F(Device, OtherFamiliesKeepTheirOwnFiles) {
  constexpr DeviceFamily other{"other:", ".other"};
  keys.add_user_key("k1", 1);
  ASSERT_TRUE(write_key(state_file(keys.dir(), "other:k2", other), make_user_key(2)));
  EXPECT_EQ(state_file(keys.dir(), "other:k2", other), keys.dir() + "/k2.other");
  EXPECT_EQ(state_file(keys.dir(), "sim:k2", other), "");
  EXPECT_EQ(list_paths(keys.dir(), other), (std::vector<std::string>{"other:k2"}));
  EXPECT_EQ(list_paths(keys.dir()), (std::vector<std::string>{"sim:k1"}));
  append_exchange_log(state_file(keys.dir(), "other:k2", other), "entry 1 2");
  std::ifstream log(exchange_log_file(keys.dir() + "/k2.other"));
  std::string line;
  ASSERT_TRUE(std::getline(log, line));
  EXPECT_EQ(line, "entry 1 2");
}

TEST_F(Device, AttributesAndOpen) {
  keys.add_user_key("user", 1);
  keys.add_master_key("master", 2);
  std::uint16_t vendor = 0, product = 0;
  ASSERT_TRUE(device_attributes(keys.file("user"), vendor, product));
  EXPECT_EQ(vendor, keys.state("user").vendor_id);
  EXPECT_EQ(product, keys.state("user").product_id);
  std::uint16_t master_product = 0;
  ASSERT_TRUE(device_attributes(keys.file("master"), vendor, master_product));
  EXPECT_NE(master_product, product);

  EXPECT_TRUE(device_can_open(keys.file("user")));
  EXPECT_FALSE(device_can_open(keys.file("absent")));
  std::ofstream(keys.file("broken")) << "kind user\n";
  EXPECT_FALSE(device_can_open(keys.file("broken")));
  EXPECT_FALSE(device_attributes(keys.file("broken"), vendor, product));
}

TEST_F(Device, ExchangeAnswersAndKeepsTheLastAnswer) {
  keys.add_user_key("k", 0x01020304, 32);
  ASSERT_TRUE(send(keys.file("k"), kIdVersion));
  const Bytes first = receive(keys.file("k"), 40);
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 6), (Bytes{0, 32, 1, 2, 3, 4}));
  EXPECT_EQ(Bytes(first.begin() + 6, first.end()), Bytes(34, 0));  // rest of the report, and beyond
  EXPECT_EQ(receive(keys.file("k"), 40), first);                  // read again without sending
  // A short read gets the first bytes only.
  EXPECT_EQ(receive(keys.file("k"), 2), (Bytes{0, 32}));
}

TEST_F(Device, SendNeedsTheWriteReportId) {
  keys.add_user_key("k", 1);
  Bytes report = kIdVersion;
  report[0] = kReadReportId;
  EXPECT_FALSE(send(keys.file("k"), report));
  EXPECT_FALSE(device_set_feature(keys.file("k"), nullptr, 33));
  EXPECT_FALSE(device_set_feature(keys.file("k"), report.data(), 0));
  EXPECT_FALSE(device_get_feature(keys.file("k"), nullptr, 33));
  EXPECT_FALSE(send(keys.file("absent"), kIdVersion));
  EXPECT_TRUE(receive(keys.file("absent")).empty());
}

TEST_F(Device, ReportBytesPastTheReportLengthAreNotSeen) {
  keys.add_user_key("k", 1);
  // A write-byte report padded to 512 bytes, as a caller with a big buffer sends it.
  Bytes report = write_byte(300, 0x42);
  report.resize(512, 0xFF);
  ASSERT_TRUE(send(keys.file("k"), report));
  EXPECT_EQ(keys.state("k").memory[300], 0x42);
}

TEST_F(Device, FailOpen) {
  keys.add_user_key("k", 1);
  keys.set_faults("k", {.fail_open = true});
  EXPECT_FALSE(device_can_open(keys.file("k")));
  keys.set_faults("k", {});
  EXPECT_TRUE(device_can_open(keys.file("k")));
}

TEST_F(Device, FailSendKeepsTheKeyAsItWas) {
  keys.add_user_key("k", 1);
  keys.set_faults("k", {.fail_send = true});
  EXPECT_FALSE(send(keys.file("k"), write_byte(5, 9)));
  EXPECT_EQ(keys.state("k").memory[5], 0);
  EXPECT_EQ(keys.state("k").last_answer, (std::array<std::uint8_t, kAnswerLength>{}));
}

TEST_F(Device, FailNextCountsDown) {
  keys.add_user_key("k", 1);
  keys.set_faults("k", {.fail_next = 2});
  EXPECT_FALSE(send(keys.file("k"), write_byte(5, 9)));
  EXPECT_EQ(keys.state("k").faults.fail_next, 1u);
  EXPECT_FALSE(send(keys.file("k"), write_byte(5, 9)));
  EXPECT_EQ(keys.state("k").memory[5], 0);
  EXPECT_TRUE(send(keys.file("k"), write_byte(5, 9)));
  EXPECT_EQ(keys.state("k").memory[5], 9);
  EXPECT_EQ(keys.state("k").faults.fail_next, 0u);
}

TEST_F(Device, FailReceive) {
  keys.add_user_key("k", 1);
  keys.set_faults("k", {.fail_receive = true});
  EXPECT_TRUE(send(keys.file("k"), kIdVersion));
  EXPECT_TRUE(receive(keys.file("k")).empty());
}

TEST_F(Device, ForceStatusReplacesOnlyTheStatusByte) {
  keys.add_user_key("k", 0x0A0B0C0D, 16);
  keys.set_faults("k", {.force_status = 1});
  ASSERT_TRUE(send(keys.file("k"), kIdVersion));
  const Bytes answer = receive(keys.file("k"));
  ASSERT_FALSE(answer.empty());
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 6), (Bytes{1, 16, 0x0A, 0x0B, 0x0C, 0x0D}));
  // The command itself still acts.
  ASSERT_TRUE(send(keys.file("k"), write_byte(7, 3)));
  EXPECT_EQ(keys.state("k").memory[7], 3);
  EXPECT_EQ(keys.state("k").last_answer[0], 1);
}

TEST_F(Device, ExchangeLogRecordsWholeReports) {
  keys.add_user_key("k", 1);
  ASSERT_TRUE(send(keys.file("k"), kIdVersion));
  EXPECT_TRUE(keys.exchanges("k").empty());  // off by default
  keys.set_logging("k", true);
  ASSERT_TRUE(send(keys.file("k"), kIdVersion));
  const Bytes received = receive(keys.file("k"));
  const std::vector<Exchange> log = keys.exchanges("k");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].direction, Exchange::Direction::Send);
  EXPECT_EQ(log[0].report, kIdVersion);
  EXPECT_EQ(log[1].direction, Exchange::Direction::Receive);
  EXPECT_EQ(log[1].report, received);
  EXPECT_EQ(keys.sent_requests("k"), (std::vector<Bytes>{{0x01, 0x05, 0x01}}));
  keys.clear_log("k");
  EXPECT_TRUE(keys.exchanges("k").empty());
}

TEST_F(Device, DeviceListFailFlag) {
  EXPECT_FALSE(device_list_fails(keys.dir()));
  keys.set_device_list_fails(true);
  EXPECT_TRUE(device_list_fails(keys.dir()));
  keys.set_device_list_fails(false);
  EXPECT_FALSE(device_list_fails(keys.dir()));
  EXPECT_FALSE(set_device_list_fails("", true));
}

TEST_F(Device, UpdateSavesOnlyWhenTheChangeSaysSo) {
  keys.add_user_key("k", 1);
  EXPECT_FALSE(update_key(keys.file("k"), [](KeyState& key) {
    key.memory[0] = 1;
    return false;
  }));
  EXPECT_EQ(keys.state("k").memory[0], 0);
  EXPECT_TRUE(update_key(keys.file("k"), [](KeyState& key) {
    key.memory[0] = 1;
    return true;
  }));
  EXPECT_EQ(keys.state("k").memory[0], 1);
  EXPECT_FALSE(update_key(keys.file("absent"), [](KeyState&) { return true; }));
}

TEST_F(Device, StateFileIsNotFollowedThroughALink) {
  keys.add_user_key("real", 1);
  ASSERT_EQ(::symlink(keys.file("real").c_str(), keys.file("alias").c_str()), 0);
  EXPECT_FALSE(read_key(keys.file("alias")).has_value());
  EXPECT_FALSE(send(keys.file("alias"), kIdVersion));
}

TEST_F(Device, RemoveTakesTheKeyAway) {
  keys.add_user_key("k", 1);
  keys.set_logging("k", true);
  ASSERT_TRUE(send(keys.file("k"), kIdVersion));
  keys.remove("k");
  EXPECT_TRUE(list_paths(keys.dir()).empty());
  EXPECT_FALSE(device_can_open(keys.file("k")));
  EXPECT_FALSE(remove_key(keys.file("k")));
}

}  // namespace
}  // namespace keysim
