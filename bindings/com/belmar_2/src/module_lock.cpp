#include "module_lock.h"

#include <atomic>

namespace belmar_2 {
namespace {
std::atomic<long> lock_count{0};
}

void lock_module() { ++lock_count; }

void unlock_module() {
  // An unbalanced LockServer(FALSE) must not make the count negative.
  long count = lock_count.load();
  while (count > 0 && !lock_count.compare_exchange_weak(count, count - 1)) {
  }
}

long module_lock_count() { return lock_count.load(); }

}  // namespace belmar_2
