/*
 * Carries out one command on a freshly opened key, searching for the first user key if no path is
 * given, and turns each failing stage into its own code.
 */
#include "jbelmarex/java_hid_transport.h"

#include <cstring>
#include <string>

#include "jbelmarex/key_finder.h"

namespace jbelmarex {

int JavaHidTransport::exchange(const char* key_path, const std::uint8_t* command, std::size_t n,
                               std::uint8_t* reply, std::size_t m) {
  std::string path = key_path ? key_path : "";
  if (path.empty()) {
    auto first = find_key_device(ids_, 0);
    if (!first) return keyaccess::kNoKey;
    path = std::move(*first);
  }
  auto record = open_key_by_path(ids_, path, platform::hid::Access::ReadWrite);
  if (!record) return keyaccess::kNoKey;
  if (n > 0 && !send_feature_command(*record, command, n)) return keyaccess::kSendFailed;
  std::uint8_t answer[keyaccess::kReportBufferSize] = {};
  // An m larger than the buffer is refused before the read. The caller's reply is written only
  // after every stage has succeeded.
  if (m > sizeof answer || !receive_feature_reply(*record, answer, m))
    return keyaccess::kReceiveFailed;
  record.reset();  // closed before the answer is looked at
  std::memcpy(reply, answer, m);
  return 0;
}

}  // namespace jbelmarex
