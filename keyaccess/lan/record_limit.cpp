#include "lan/record_limit.h"

#include "lan/lan_texts.h"
#include "lan/net_log.h"

namespace qorv_ex::lan {

RecordLimit::RecordLimit(Writer write, Now now)
    : write_(write ? std::move(write) : Writer(write_server_log)), now_(now ? std::move(now) : Now(Clock::now)) {}

bool RecordLimit::admit() {
  const Clock::time_point now = now_();
  if (!until_ || now >= *until_) {
    if (left_out_ > 0) {
      record_count(now);
    } else {
      until_ = now + kPeriod;
      written_ = 0;
    }
  }
  if (written_ < kRecordsPerPeriod) {
    ++written_;
    return true;
  }
  ++left_out_;
  return false;
}

void RecordLimit::write(std::string_view record) {
  if (admit()) write_(record);
}

void RecordLimit::record_due() {
  if (left_out_ == 0 || !until_) return;
  const Clock::time_point now = now_();
  if (now >= *until_) record_count(now);
}

std::optional<RecordLimit::Clock::time_point> RecordLimit::next_due() const {
  if (left_out_ == 0) return std::nullopt;
  return until_;
}

void RecordLimit::record_all() {
  if (left_out_ > 0) record_count(now_());
}

void RecordLimit::record_count(Clock::time_point now) {
  // The count opens the next minute and is its first record.
  write_(texts::kRecordsOverLimit.gbk() + texts::unrecorded(left_out_));
  left_out_ = 0;
  until_ = now + kPeriod;
  written_ = 1;
}

}  // namespace qorv_ex::lan
