// Records of the connections that the server refuses, or closes to make room for another
// peer, at most one a minute for each address and reason: the first is recorded at once,
// the later ones of that minute are counted, and their count is recorded when the minute
// is over (or when the server stops). A peer that keeps knocking cannot grow the log
// faster than that.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qorv_ex::lan {

class RefusalLog {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using Writer = std::function<void(std::string_view record)>;
  static constexpr std::chrono::minutes kPeriod{1};

  // By default records go to ServerLog.txt and the time is the steady clock's.
  explicit RefusalLog(Writer write = {}, Now now = {});

  // A refused connection: reason (GBK, the text before the address) and the peer's address.
  void refused(const std::string& reason, const std::string& address);
  // Records the counts whose minute is over and forgets the addresses that were quiet.
  void record_due();
  // When record_due has a count to record next.
  std::optional<Clock::time_point> next_due() const;
  // Records every count not yet recorded.
  void record_all();

 private:
  struct Entry {
    Clock::time_point until;  // end of the address's minute
    int unrecorded = 0;       // refusals in it that have no record yet
  };
  using Key = std::pair<std::string, std::string>;  // reason, address

  void record_count(const Key& key, int count);

  Writer write_;
  Now now_;
  std::map<Key, Entry> entries_;
};

}  // namespace qorv_ex::lan
