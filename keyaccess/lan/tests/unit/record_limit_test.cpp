// The server's records of refusals and failures together: at most sixty a minute, then one
// record with the count of those left out. The clock is the test's own.
#include "lan/record_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lan/lan_texts.h"

namespace {

using namespace qorv_ex::lan;
using namespace std::chrono_literals;

class RecordLimitTest : public ::testing::Test {
 protected:
  std::vector<std::string> written() { return std::exchange(records_, {}); }
  static RecordLimit::Clock::time_point moment(std::chrono::seconds t) {
    return RecordLimit::Clock::time_point{} + 1h + t;
  }
  void at(std::chrono::seconds t) { now_ = moment(t); }
  void write(int n) {
    for (int i = 0; i < n; ++i) limit_.write("record " + std::to_string(i));
  }
  static std::string left_out(int n) { return texts::kRecordsOverLimit.gbk() + texts::unrecorded(n); }

  std::vector<std::string> records_;
  RecordLimit::Clock::time_point now_ = moment(0s);
  RecordLimit limit_{[this](std::string_view r) { records_.emplace_back(r); }, [this] { return now_; }};
};

TEST_F(RecordLimitTest, SixtyRecordsAMinuteThenTheCountOfTheRestWhenTheMinuteIsOver) {
  write(100);
  std::vector<std::string> first = written();
  ASSERT_EQ(first.size(), 60u);
  EXPECT_EQ(first.back(), "record 59");
  EXPECT_EQ(limit_.next_due(), moment(60s));
  at(59s);
  limit_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{});

  at(60s);
  limit_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{left_out(40)});
  // The count is the first record of the next minute.
  at(61s);
  write(100);
  EXPECT_EQ(written().size(), 59u);
  // A record that comes after the minute brings its count first.
  at(125s);
  write(1);
  EXPECT_EQ(written(), (std::vector<std::string>{left_out(41), "record 0"}));
  EXPECT_EQ(limit_.next_due(), std::nullopt);
  // A quiet minute, and records are written at once again.
  at(300s);
  write(60);
  EXPECT_EQ(written().size(), 60u);
}

TEST_F(RecordLimitTest, TheCountStillOpenIsRecordedWhenTheServerStops) {
  write(61);
  ASSERT_EQ(written().size(), 60u);
  EXPECT_FALSE(limit_.admit());
  limit_.record_all();
  EXPECT_EQ(written(), std::vector<std::string>{left_out(2)});
  limit_.record_all();
  EXPECT_EQ(written(), std::vector<std::string>{});
}

}  // namespace
