// The overall bound on the server's records of refusals and failures: at most
// kRecordsPerPeriod records a minute, whatever their addresses. The records over it are
// counted, and their count is recorded once the minute is over (or when the server stops);
// that record is the first of the next minute. Peers that come from many addresses, or
// that fail again and again, cannot grow the log faster than that.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace qorv_ex::lan {

class RecordLimit {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using Writer = std::function<void(std::string_view record)>;
  static constexpr int kRecordsPerPeriod = 60;
  static constexpr std::chrono::minutes kPeriod{1};

  // By default the count goes to ServerLog.txt and the time is the steady clock's.
  explicit RecordLimit(Writer write = {}, Now now = {});

  // Whether one more record may be written now; one that may not is counted.
  bool admit();
  // Writes the record through the writer when admitted.
  void write(std::string_view record);
  // Records the count of the minute that is over.
  void record_due();
  // When record_due has a count to record.
  std::optional<Clock::time_point> next_due() const;
  // Records the count not yet recorded.
  void record_all();

 private:
  void record_count(Clock::time_point now);

  Writer write_;
  Now now_;
  std::optional<Clock::time_point> until_;  // end of the current minute
  int written_ = 0;                          // records in it
  int left_out_ = 0;                         // records over the limit not yet counted in a record
};

}  // namespace qorv_ex::lan
