/*
 * Converts the UTF-8 text to GBK on first request and keeps the result for later calls, without a
 * lock.
 */
#include "platform/gbk_text.h"

#include "platform/codepage.h"

namespace platform {

GbkText::~GbkText() { delete gbk_.exchange(nullptr); }

const std::string& GbkText::gbk() const {
  if (const std::string* done = gbk_.load(std::memory_order_acquire)) return *done;
  const std::string* converted = new std::string(utf8_to_gbk(utf8_));
  const std::string* expected = nullptr;
  if (gbk_.compare_exchange_strong(expected, converted, std::memory_order_acq_rel)) return *converted;
  delete converted;  // another thread was first
  // The failed exchange put the winner's pointer here.
  return *expected;
}

}  // namespace platform
