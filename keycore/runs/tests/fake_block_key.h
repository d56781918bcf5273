// A BlockKey that plays back scripted answers and records every command it is given, with
// the hold it came in. Blocks are recognised by their first byte.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "keycore/runs/block_key.h"

namespace keyaccess::runs::testing {

// The key's answer to one block run.
struct RunAnswer {
  int rc = 0;
  BlockFlow flow{};
};
inline RunAnswer ran() { return {}; }
inline RunAnswer set_ended() { return {0, {2, 0, 1}}; }
inline RunAnswer jumped(int position, int offset, int flow = 1) {
  return {0, {flow, std::int8_t(offset), std::uint8_t(position)}};
}
inline RunAnswer failed(int rc) { return {rc, {}}; }

// One command as the key saw it: 't' type query, '3' plain run, '5' run with jumps,
// '4' decipher.
struct SeenCommand {
  char command = 0;
  int block = -1;      // first byte of the block or of the deciphered input
  int start_slot = 0;  // command '5'
  int hold = 0;        // number of the hold it came in, from 1
  bool operator==(const SeenCommand&) const = default;
};

class FakeBlockKey : public BlockKey {
 public:
  int type_rc = 0;
  std::int32_t type = 3;
  std::deque<RunAnswer> runs;  // answers in order; once used up, every run answers ran()
  std::deque<int> decrypt_rcs; // codes in order; once used up, every piece is deciphered
  std::vector<SeenCommand> seen;
  std::vector<std::vector<std::uint8_t>> blocks_run;  // every block sent, in order
  std::vector<std::vector<std::uint8_t>> pieces_in;   // every piece sent to be deciphered
  int holds = 0;
  bool held = false;

  bool lock() override {
    EXPECT_FALSE(held) << "lock taken twice";
    held = true;
    ++holds;
    return true;
  }
  void unlock() override {
    EXPECT_TRUE(held) << "lock released without a hold";
    held = false;
  }
  int get_type(std::int32_t& out) override {
    see('t', -1, 0);
    if (type_rc == 0) out = type;
    return type_rc;
  }
  int run_block(const std::uint8_t* block, KeyRegisters& registers) override {
    see('3', block[0], 0);
    blocks_run.emplace_back(block, block + kBlockBytes);
    return answer(registers, nullptr);
  }
  int run_block_ex(const std::uint8_t* block, KeyRegisters& registers, std::uint8_t start_slot,
                   BlockFlow& flow) override {
    see('5', block[0], start_slot);
    blocks_run.emplace_back(block, block + kBlockBytes);
    return answer(registers, &flow);
  }
  // Deciphers by adding the key byte to each input byte.
  int decrypt8(const std::uint8_t* key, const std::uint8_t* input, std::uint8_t* output) override {
    see('4', input[0], 0);
    pieces_in.emplace_back(input, input + kPieceBytes);
    int rc = 0;
    if (!decrypt_rcs.empty()) {
      rc = decrypt_rcs.front();
      decrypt_rcs.pop_front();
    }
    if (rc == 0)
      for (int i = 0; i < 8; ++i) output[i] = std::uint8_t(input[i] + key[i]);
    return rc;
  }

  std::vector<char> commands() const {
    std::vector<char> out;
    for (const auto& s : seen) out.push_back(s.command);
    return out;
  }

 private:
  void see(char command, int block, int start_slot) {
    EXPECT_TRUE(held) << "command '" << command << "' outside a hold";
    seen.push_back({command, block, start_slot, holds});
  }
  // Every successful run adds 1 to A, so A counts the runs that succeeded.
  int answer(KeyRegisters& registers, BlockFlow* flow) {
    RunAnswer a;
    if (!runs.empty()) {
      a = runs.front();
      runs.pop_front();
    }
    if (a.rc != 0) return a.rc;
    ++registers.a;
    if (flow) *flow = a.flow;
    return 0;
  }
};

// n blocks whose bytes all hold the block's index.
inline std::vector<std::uint8_t> numbered_blocks(int n) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < n; ++i) bytes.insert(bytes.end(), kBlockBytes, std::uint8_t(i));
  return bytes;
}

}  // namespace keyaccess::runs::testing
