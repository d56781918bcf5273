/*
 * Keeps one entry for each reason and address; a refusal inside the entry's minute only raises its
 * count. That count is written by the first refused or record_due call after the minute, or by
 * record_all, which does not wait for it.
 */
#include "lan/refusal_log.h"

#include "lan/lan_texts.h"
#include "lan/net_log.h"

namespace qorv_ex::lan {

RefusalLog::RefusalLog(Writer write, Now now)
    : write_(write ? std::move(write) : Writer(write_server_log)), now_(now ? std::move(now) : Now(Clock::now)) {}

void RefusalLog::refused(const std::string& reason, const std::string& address) {
  const Clock::time_point now = now_();
  const Key key{reason, address};
  auto it = entries_.find(key);
  if (it != entries_.end() && now < it->second.until) {
    ++it->second.unrecorded;
    return;
  }
  // The old minute's count goes out before the new record; the fresh entry below then starts from
  // zero, so it is not written twice.
  if (it != entries_.end() && it->second.unrecorded > 0) record_count(key, it->second.unrecorded);
  write_(reason + address);
  entries_[key] = Entry{now + kPeriod, 0};
}

void RefusalLog::record_due() {
  if (entries_.empty()) return;
  const Clock::time_point now = now_();
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    if (now < entry.until) {
      ++it;
    } else if (entry.unrecorded > 0) {
      // The count is the address's record of this minute.
      record_count(it->first, entry.unrecorded);
      // Refusals in the minute after a count are only counted again; if none come, a later call
      // erases the entry.
      entry = Entry{now + kPeriod, 0};
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
}

std::optional<RefusalLog::Clock::time_point> RefusalLog::next_due() const {
  std::optional<Clock::time_point> first;
  // Entries without a count need no wake-up, so the result is empty when nothing waits.
  for (const auto& [key, entry] : entries_)
    if (entry.unrecorded > 0 && (!first || entry.until < *first)) first = entry.until;
  return first;
}

void RefusalLog::record_all() {
  for (auto& [key, entry] : entries_)
    if (entry.unrecorded > 0) record_count(key, entry.unrecorded);
  entries_.clear();
}

void RefusalLog::record_count(const Key& key, int count) {
  write_(key.first + key.second + texts::unrecorded(count));
}

}  // namespace qorv_ex::lan
