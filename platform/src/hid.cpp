#include "platform/hid.h"

#include <vector>

#include "hid_backends.h"

namespace platform::hid {

namespace {

std::vector<Backend*> backends() {
  std::vector<Backend*> list{&hidapi_backend()};
#ifdef QORV_KEYSIM
  list.push_back(&simulator_backend());
#endif
  return list;
}

}  // namespace

std::optional<std::vector<std::string>> enumerate() {
  std::vector<std::string> paths;
  for (Backend* backend : backends()) {
    auto found = backend->enumerate();
    if (!found) return std::nullopt;
    paths.insert(paths.end(), found->begin(), found->end());
  }
  return paths;
}

std::unique_ptr<Device> open(const std::string& path, Access access) {
  // The simulator claims its own prefix; every other path is a real device.
  auto list = backends();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->owns(path)) return (*it)->open(path, access);
  return nullptr;
}

}  // namespace platform::hid
