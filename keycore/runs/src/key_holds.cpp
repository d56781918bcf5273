/*
 * Issues each device command under the key's lock, with its tries. The public functions wrap their
 * command in a lambda and pass it to one shared template, which takes the lock, repeats the
 * command while it fails and releases the lock on return. Results reach the caller's variables
 * only after a try that returns 0.
 */
#include "keycore/runs/key_holds.h"

#include <algorithm>

#include "platform/named_lock.h"

namespace keyaccess::runs {

namespace {

template <class Command>
int held(BlockKey& key, Tries tries, Command command) {
  const platform::ScopedHold<BlockKey> hold(key);
  // Without the lock the command is not issued even once, and the caller's outputs stay as they
  // were.
  if (!hold.held()) return platform::kKeyLockUnavailable;
  const int attempts = tries == Tries::UpToThree ? 3 : 1;
  int rc = 0;
  for (int attempt = 0; attempt < attempts; ++attempt)
    if ((rc = command()) == 0) break;
  return rc;
}

}  // namespace

bool key_runs_jumps(BlockKey& key) {
  std::int32_t type = 0;
  return held(key, Tries::Once, [&] { return key.get_type(type); }) == 0 && type == 3;
}

// Each try works on a copy, so that a failed try cannot leave half an answer behind for the
// next one or for the caller.
int run_block_held(BlockKey& key, const std::uint8_t* block, KeyRegisters& registers, Tries tries) {
  return held(key, tries, [&] {
    KeyRegisters answer = registers;
    const int rc = key.run_block(block, answer);
    if (rc == 0) registers = answer;
    return rc;
  });
}

int run_block_ex_held(BlockKey& key, const std::uint8_t* block, KeyRegisters& registers,
                      std::uint8_t start_slot, BlockFlow& flow) {
  return held(key, Tries::UpToThree, [&] {
    // Copied afresh inside the lambda, so every try starts from the caller's registers and not
    // from what a failed try left.
    KeyRegisters answer = registers;
    BlockFlow answer_flow;
    const int rc = key.run_block_ex(block, answer, start_slot, answer_flow);
    if (rc == 0) {
      registers = answer;
      flow = answer_flow;
    }
    return rc;
  });
}

int decipher_piece(BlockKey& key, const DecodeKey& decode_key, const std::uint8_t* input,
                   std::uint8_t* output) {
  return held(key, Tries::UpToThree, [&] {
    std::uint8_t answer[kPieceBytes];
    const int rc = key.decrypt8(decode_key.data(), input, answer);
    if (rc == 0) std::copy_n(answer, kPieceBytes, output);
    return rc;
  });
}

}  // namespace keyaccess::runs
