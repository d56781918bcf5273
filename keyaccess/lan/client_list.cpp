/*
 * Keeps the connection records in one vector behind one mutex. add decides whether a record is
 * counted, remove and set_hello look it up by socket, and the readers count or copy. Each method
 * locks for its whole run, but nothing holds between two calls: a count may be outdated by the
 * time find uses it.
 */
#include "lan/client_list.h"

#include <strings.h>

#include <algorithm>

#include "keycore/result_codes.h"

namespace qorv_ex::lan {

void ClientList::add(int socket, const std::string& ip) {
  std::lock_guard lock(mutex_);
  ClientRecord record;
  record.socket = socket;
  record.ip = ip;
  // Tested before the push, so that the record does not meet itself. Adding addresses A, A, B
  // gives true, false, true: count() is then 3 and machines() 2.
  record.counted = std::none_of(records_.begin(), records_.end(), [&](const ClientRecord& r) {
    return ::strcasecmp(r.ip.c_str(), ip.c_str()) == 0;
  });
  records_.push_back(std::move(record));
}

void ClientList::remove(int socket) {
  std::lock_guard lock(mutex_);
  // The system reuses descriptor numbers, so a record kept past its socket's close would be
  // matched ahead of a newer one with the same number.
  auto it = std::find_if(records_.begin(), records_.end(), [&](const ClientRecord& r) { return r.socket == socket; });
  if (it != records_.end()) records_.erase(it);
}

void ClientList::set_hello(int socket, const std::string& computer_name, const std::string& adapter) {
  std::lock_guard lock(mutex_);
  for (ClientRecord& r : records_)
    if (r.socket == socket) {
      r.computer_name = computer_name;
      r.adapter = adapter;
      return;
    }
}

void ClientList::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

int ClientList::count() const {
  std::lock_guard lock(mutex_);
  return int(records_.size());
}

int ClientList::machines() const {
  std::lock_guard lock(mutex_);
  return int(std::count_if(records_.begin(), records_.end(), [](const ClientRecord& r) { return r.counted; }));
}

// With records counted, uncounted, counted, n = 2 finds the third, or the second when all is true.
// An n below 1 matches nothing, and out is written only on success.
int ClientList::find(int n, bool all, ClientRecord& out) const {
  std::lock_guard lock(mutex_);
  if (records_.empty()) return kNoClient;
  int seen = 0;
  for (const ClientRecord& r : records_) {
    if (!all && !r.counted) continue;
    if (++seen == n) {
      out = r;
      return 0;
    }
  }
  return kClientIndexOutOfRange;
}

ClientList& client_list() {
  static ClientList list;
  return list;
}

}  // namespace qorv_ex::lan
