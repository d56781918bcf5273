// A program that loads the library and then forks, as pre-forking servers and worker pools
// do: parent and children each get their own hold of the key lock, so none of them reads
// an answer that the key gave another.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qorv_ex.h"
#include "testsupport/child_process.h"
#include "testsupport/sim_keys.h"

namespace {

std::uint8_t pattern(int address) { return std::uint8_t(address * 7 + 3); }

// Reads memory bytes all over the key; true when every one came back as written.
bool reads_its_own_answers(int first) {
  int wrong = 0;
  for (int i = 0; i < 300; ++i) {
    const int address = (first + 37 * i) % 512;
    std::uint8_t value = 0;
    if (BReadEx(address, &value, "sim:k") != 0 || value != pattern(address)) ++wrong;
  }
  return wrong == 0;
}

TEST(ForkedCallers, ReadOnlyTheirOwnAnswers) {
  testsupport::SimKeys keys;
  keys.add_user_key("k", 1);
  keys.update("k", [](keysim::KeyState& key) {
    for (int address = 0; address < 512; ++address) key.memory[std::size_t(address)] = pattern(address);
  });
  std::vector<pid_t> children;
  for (int child = 1; child <= 3; ++child)
    children.push_back(testsupport::start_child([child] { return reads_its_own_answers(child * 100); }));
  EXPECT_TRUE(reads_its_own_answers(0));
  for (pid_t child : children) EXPECT_TRUE(testsupport::child_succeeded(child));
}

}  // namespace
