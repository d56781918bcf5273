/*
 * Spreads enumeration and opening of devices over a list of backends that starts with hidapi's and
 * that add_backend extends. A mutex guards the list.
 */
#include "platform/hid.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "hid_backends.h"

namespace platform::hid {

namespace {

struct Backends {
  std::mutex mutex;
  std::vector<Backend*> list{&hidapi_backend()};
};

Backends& backends() {
  static Backends instance;
  return instance;
}

// Returns a copy, so that the backends are called without the mutex held.
std::vector<Backend*> current_backends() {
  Backends& b = backends();
  std::lock_guard lock(b.mutex);
  return b.list;
}

}  // namespace

void add_backend(Backend& backend) {
  Backends& b = backends();
  std::lock_guard lock(b.mutex);
  if (std::find(b.list.begin(), b.list.end(), &backend) == b.list.end()) b.list.push_back(&backend);
}

std::optional<std::vector<std::string>> enumerate() {
  std::vector<std::string> paths;
  for (Backend* backend : current_backends()) {
    auto found = backend->enumerate();
    if (!found) return std::nullopt;
    paths.insert(paths.end(), found->begin(), found->end());
  }
  return paths;
}

std::unique_ptr<Device> open(const std::string& path, Access access) {
  const auto list = current_backends();
  // Newest first: the hidapi backend owns every path and would otherwise shadow those added later.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->owns(path)) return (*it)->open(path, access);
  return nullptr;
}

}  // namespace platform::hid
