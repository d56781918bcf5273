// A key transport for command tests: it records what it is asked to send and plays back
// scripted answers and results, optionally one per exchange.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keycore/key_transport.h"

namespace testsupport {

class ScriptedTransport : public keyaccess::KeyTransport {
 public:
  int exchange(const char* key_path, const std::uint8_t* command, std::size_t n, std::uint8_t* reply,
               std::size_t m) override {
    const std::size_t call = std::size_t(calls++);
    path = key_path ? key_path : "";
    sent.assign(command + 1, command + 1 + n);
    all_sent.push_back(sent);
    asked = m;
    const int rc = call < results.size() ? results[call] : result;
    if (rc != 0) return rc;
    const std::vector<std::uint8_t>& a = call < answers.size() ? answers[call] : answer;
    for (std::size_t i = 0; i < m; ++i) reply[i] = i < a.size() ? a[i] : 0;
    return 0;
  }

  int calls = 0;
  std::string path;                               // key path of the last command
  std::vector<std::uint8_t> sent;                 // positions 1..n of the last command
  std::vector<std::vector<std::uint8_t>> all_sent;
  std::size_t asked = 0;                          // reply length of the last command

  int result = 0;                                 // result of every exchange ...
  std::vector<int> results;                       // ... unless scripted for this one
  std::vector<std::uint8_t> answer;
  std::vector<std::vector<std::uint8_t>> answers;
};

}  // namespace testsupport
