// The server's records of refusals and failures: one a minute for each refused address and
// reason, at most sixty a minute of all records together, and the counts of those left out.
// The clock is the test's own.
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
  // The records written since the last look.
  std::vector<std::string> written() { return std::exchange(records_, {}); }
  static RecordLimit::Clock::time_point moment(std::chrono::seconds t) {
    return RecordLimit::Clock::time_point{} + 1h + t;
  }
  void at(std::chrono::seconds t) { now_ = moment(t); }
  // n failure records, each written when admitted.
  void write(int n) {
    for (int i = 0; i < n; ++i)
      if (limit_.admit()) records_.push_back("record " + std::to_string(i));
  }
  static std::string left_out(int n) { return texts::kRecordsOverLimit.gbk() + texts::unrecorded(n); }
  static std::string unrecorded(int n) {
    return texts::kUnrecordedHead.gbk() + std::to_string(n) + texts::kUnrecordedTail.gbk();
  }

  std::vector<std::string> records_;
  RecordLimit::Clock::time_point now_ = moment(0s);
  RecordLimit limit_{[this](std::string_view r) { records_.emplace_back(r); }, [this] { return now_; }};
  const std::string kNotAllowed = texts::kPeerNotAllowed.gbk();
  const std::string kOverLimit = texts::kPeerOverAddressLimit.gbk();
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

TEST_F(RecordLimitTest, OneRefusalRecordAMinuteForEachAddressThenTheCountOfTheRest) {
  at(0s);
  limit_.refused(kNotAllowed, "10.0.0.1");
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1"});
  at(10s);
  limit_.refused(kNotAllowed, "10.0.0.1");
  limit_.refused(kNotAllowed, "10.0.0.2");  // another address, and another reason, have records of their own
  limit_.refused(kOverLimit, "10.0.0.1");
  at(59s);
  limit_.refused(kNotAllowed, "10.0.0.1");
  limit_.record_due();
  EXPECT_EQ(written(), (std::vector<std::string>{kNotAllowed + "10.0.0.2", kOverLimit + "10.0.0.1"}));
  EXPECT_EQ(limit_.next_due(), moment(60s));

  at(60s);
  limit_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1" + unrecorded(2)});
  EXPECT_EQ(limit_.next_due(), std::nullopt);

  // The count was that address's record of its next minute.
  at(61s);
  limit_.refused(kNotAllowed, "10.0.0.1");
  limit_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{});
  at(120s);
  limit_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1" + unrecorded(1)});
  // A quiet minute, and the next refusal is recorded at once again.
  at(180s);
  limit_.record_due();
  at(181s);
  limit_.refused(kNotAllowed, "10.0.0.1");
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1"});
}

TEST_F(RecordLimitTest, RefusalCountsStillOpenAreRecordedWhenTheServerStops) {
  at(0s);
  for (int i = 0; i < 500; ++i) limit_.refused(kNotAllowed, "192.0.2.7");
  limit_.record_due();
  EXPECT_EQ(written().size(), 1u);
  limit_.record_all();
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "192.0.2.7" + unrecorded(499)});
  limit_.record_all();
  EXPECT_EQ(written(), std::vector<std::string>{});
}

}  // namespace
