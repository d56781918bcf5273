// The bounds on the server's records of refusals and failures. A connection refused, or
// closed to make room for another peer, is recorded at most once a minute for each address
// and reason; the later ones of that minute are counted. All records together, failures
// among them, are at most kRecordsPerPeriod a minute, whatever their addresses; the records
// over it are counted too. A count is recorded once its minute is over (or when the server
// stops) and is the first record of the next minute; a record that comes after a minute is
// over opens the next one and is written, after the count of the minute before. A peer that
// keeps knocking, peers from many addresses, or failures again and again cannot grow the
// log faster than that.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qorv_ex::lan {

class RecordLimit {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using Writer = std::function<void(std::string_view record)>;
  static constexpr int kRecordsPerPeriod = 60;
  static constexpr std::chrono::minutes kPeriod{1};

  // By default records go to ServerLog.txt and the time is the steady clock's.
  explicit RecordLimit(Writer write = {}, Now now = {});

  // Whether the record of a failure may be written now (the caller writes it); one that
  // may not is counted.
  bool admit();
  // A refused connection: reason (GBK, the text before the address) and the peer's address.
  void refused(const std::string& reason, const std::string& address);
  // Records the counts whose minute is over and forgets the addresses that were quiet.
  void record_due();
  // When record_due has a count to record next.
  std::optional<Clock::time_point> next_due() const;
  // Records every count not yet recorded.
  void record_all();

 private:
  // One minute's records under a limit, and those over it not yet counted in a record.
  struct Minute {
    Clock::time_point until = Clock::time_point::min();  // its end; over before the first record
    int written = 0;
    int left_out = 0;
  };
  using RecordCount = std::function<void(int left_out)>;
  using Key = std::pair<std::string, std::string>;  // reason, address

  // Whether one more record fits in the minute of `now`; one that does not is counted.
  static bool take(Minute& minute, int limit, Clock::time_point now, const RecordCount& record_count);
  // Records the count of what was left out; the count opens the next minute.
  static void record_left_out(Minute& minute, Clock::time_point now, const RecordCount& record_count);
  // Writes a record within the bound on all records.
  void write(Clock::time_point now, const std::string& record);
  // The records of the counts: of all records, and of one reason and address.
  RecordCount count_of_all();
  RecordCount count_of_refusals(Clock::time_point now, const Key& key);

  Writer write_;
  Now now_;
  Minute all_;                      // every record
  std::map<Key, Minute> refusals_;  // the records of each reason and address
};

}  // namespace qorv_ex::lan
