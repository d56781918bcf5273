/*
 * Bounds the log with two levels of counters: one for each reason and address with a limit of one,
 * and all_, shared by all records. A refusal passes its own counter in take and then all_ through
 * write. Counts go out with the next take after their minute or through record_due, which next_due
 * times; record_all flushes the rest.
 */
#include "lan/record_limit.h"

#include "lan/lan_texts.h"
#include "lan/net_log.h"

namespace qorv_ex::lan {

RecordLimit::RecordLimit(Writer write, Now now)
    : write_(write ? std::move(write) : Writer(write_server_log)), now_(now ? std::move(now) : Now(Clock::now)) {}

// With limit 1 and refusals at 0, 10 and 20 seconds, the first is written and two are counted. One
// at 65 seconds writes the count 2, then itself, and later ones are counted until second 125.
bool RecordLimit::take(Minute& minute, int limit, Clock::time_point now, const RecordCount& record_count) {
  if (now >= minute.until) {
    // The minute is over: the count of what it left out, when there is one, opens the next
    // minute, and this record is written in it whatever the limit.
    if (minute.left_out > 0) record_left_out(minute, now, record_count);
    else minute = Minute{now + kPeriod, 0, 0};
    ++minute.written;
    return true;
  }
  if (minute.written < limit) {
    ++minute.written;
    return true;
  }
  ++minute.left_out;
  return false;
}

void RecordLimit::record_left_out(Minute& minute, Clock::time_point now, const RecordCount& record_count) {
  record_count(std::exchange(minute.left_out, 0));
  minute.until = now + kPeriod;
  minute.written = 1;
}

void RecordLimit::write(Clock::time_point now, const std::string& record) {
  if (take(all_, kRecordsPerPeriod, now, count_of_all())) write_(record);
}

// Goes straight to write_: when record_all runs in a full minute, write would count this record
// instead of writing it.
RecordLimit::RecordCount RecordLimit::count_of_all() {
  return [this](int left_out) { write_(texts::kRecordsOverLimit.gbk() + texts::unrecorded(left_out)); };
}

// Goes through write, so a count that finds all_ full becomes one more record left out there. The
// key is held by reference, so the map entry must outlive the callback.
RecordLimit::RecordCount RecordLimit::count_of_refusals(Clock::time_point now, const Key& key) {
  return [this, now, &key](int left_out) { write(now, key.first + key.second + texts::unrecorded(left_out)); };
}

bool RecordLimit::admit() {
  const Clock::time_point now = now_();
  return take(all_, kRecordsPerPeriod, now, count_of_all());
}

void RecordLimit::refused(const std::string& reason, const std::string& address) {
  const Clock::time_point now = now_();
  const auto [it, added] = refusals_.try_emplace(Key{reason, address});
  if (take(it->second, 1, now, count_of_refusals(now, it->first))) write(now, reason + address);
}

void RecordLimit::record_due() {
  const Clock::time_point now = now_();
  for (auto it = refusals_.begin(); it != refusals_.end();) {
    Minute& minute = it->second;
    if (now < minute.until) {
      ++it;
    } else if (minute.left_out > 0) {
      // The count is the address's record of its next minute.
      record_left_out(minute, now, count_of_refusals(now, it->first));
      ++it;
    } else {
      it = refusals_.erase(it);
    }
  }
  // Checked after the loop, since a refusal count written there may already have made take record
  // this one.
  if (all_.left_out > 0 && now >= all_.until) record_left_out(all_, now, count_of_all());
}

std::optional<RecordLimit::Clock::time_point> RecordLimit::next_due() const {
  std::optional<Clock::time_point> first;
  auto consider = [&first](const Minute& minute) {
    if (minute.left_out > 0 && (!first || minute.until < *first)) first = minute.until;
  };
  for (const auto& [key, minute] : refusals_) consider(minute);
  consider(all_);
  return first;
}

void RecordLimit::record_all() {
  const Clock::time_point now = now_();
  for (auto& [key, minute] : refusals_)
    if (minute.left_out > 0) record_left_out(minute, now, count_of_refusals(now, key));
  refusals_.clear();
  // Must come last: refusal counts that did not fit above were added to all_.left_out.
  if (all_.left_out > 0) record_left_out(all_, now, count_of_all());
}

}  // namespace qorv_ex::lan
