// Records of refused connections: one a minute for each address and reason, the others
// of the minute counted. The clock is the test's own.
#include "lan/refusal_log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lan/lan_texts.h"

namespace {

using namespace qorv_ex::lan;
using namespace std::chrono_literals;

class RefusalLogTest : public ::testing::Test {
 protected:
  // The records written since the last look.
  std::vector<std::string> written() { return std::exchange(records_, {}); }
  static RefusalLog::Clock::time_point moment(std::chrono::seconds t) { return RefusalLog::Clock::time_point{} + 1h + t; }
  void at(std::chrono::seconds t) { now_ = moment(t); }
  static std::string unrecorded(int n) {
    return texts::kUnrecordedHead.gbk() + std::to_string(n) + texts::kUnrecordedTail.gbk();
  }

  std::vector<std::string> records_;
  RefusalLog::Clock::time_point now_ = moment(0s);
  RefusalLog log_{[this](std::string_view r) { records_.emplace_back(r); }, [this] { return now_; }};
  const std::string kNotAllowed = texts::kPeerNotAllowed.gbk();
  const std::string kOverLimit = texts::kPeerOverAddressLimit.gbk();
};

TEST_F(RefusalLogTest, OneRecordAMinuteForEachAddressThenTheCountOfTheRest) {
  at(0s);
  log_.refused(kNotAllowed, "10.0.0.1");
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1"});
  at(10s);
  log_.refused(kNotAllowed, "10.0.0.1");
  log_.refused(kNotAllowed, "10.0.0.2");  // another address, and another reason, have records of their own
  log_.refused(kOverLimit, "10.0.0.1");
  at(59s);
  log_.refused(kNotAllowed, "10.0.0.1");
  log_.record_due();
  EXPECT_EQ(written(), (std::vector<std::string>{kNotAllowed + "10.0.0.2", kOverLimit + "10.0.0.1"}));
  EXPECT_EQ(log_.next_due(), moment(60s));

  at(60s);
  log_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1" + unrecorded(2)});
  EXPECT_EQ(log_.next_due(), std::nullopt);

  // The count was that address's record of its next minute.
  at(61s);
  log_.refused(kNotAllowed, "10.0.0.1");
  log_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{});
  at(120s);
  log_.record_due();
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1" + unrecorded(1)});
  // A quiet minute, and the next refusal is recorded at once again.
  at(180s);
  log_.record_due();
  at(181s);
  log_.refused(kNotAllowed, "10.0.0.1");
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "10.0.0.1"});
}

TEST_F(RefusalLogTest, CountsStillOpenAreRecordedWhenTheServerStops) {
  at(0s);
  for (int i = 0; i < 500; ++i) log_.refused(kNotAllowed, "192.0.2.7");
  log_.record_due();
  EXPECT_EQ(written().size(), 1u);
  log_.record_all();
  EXPECT_EQ(written(), std::vector<std::string>{kNotAllowed + "192.0.2.7" + unrecorded(499)});
  log_.record_all();
  EXPECT_EQ(written(), std::vector<std::string>{});
}

}  // namespace
