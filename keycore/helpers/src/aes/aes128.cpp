/*
 * Runs AES-128 over whole blocks through either the processor's AES instructions or portable code,
 * an engine fixed when the object is made. Key schedules are built on first use and kept, so even
 * encrypting or decrypting writes to the object, without a lock: threads must not share one
 * unguarded.
 */
#include "keycore/aes/aes128.h"

#include <string.h>

#include <algorithm>
#include <atomic>

#include "aes/engines.h"

namespace keyaccess::aes {
namespace {

Engine usable(Engine engine) {
  return engine == Engine::CpuInstructions && !cpu_has_aes_instructions() ? Engine::Portable : engine;
}

std::atomic<Engine>& chosen_engine() {
  // Set up on the first call, so static initialisers in other files may already use it.
  static std::atomic<Engine> engine{usable(Engine::CpuInstructions)};
  return engine;
}

using BuildKeys = void (*)(const std::uint8_t* key, Schedule& keys);

const Schedule& built_once(bool& built, Schedule& keys, BuildKeys build, const std::uint8_t* key) {
  if (!built) {
    build(key, keys);
    built = true;
  }
  return keys;
}

}  // namespace

Engine default_engine() { return chosen_engine().load(std::memory_order_relaxed); }

// Objects already made keep their own engine_.
void set_default_engine(Engine engine) { chosen_engine().store(usable(engine), std::memory_order_relaxed); }

Aes128::Aes128(const std::uint8_t* key, Engine engine) : engine_(usable(engine)) {
  std::copy_n(key, kKeySize, key_.begin());
}

Aes128::~Aes128() {
  ::explicit_bzero(key_.data(), key_.size());
  // A schedule never built holds no key material, so its wipe is skipped.
  if (enc_built_) ::explicit_bzero(&enc_, sizeof enc_);
  if (dec_built_) ::explicit_bzero(&dec_, sizeof dec_);
}

void Aes128::encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  if (engine_ == Engine::CpuInstructions) {
    cpu_encrypt(built_once(enc_built_, enc_, cpu_encryption_keys, key_.data()), in, out, blocks);
  } else if (enc_built_) {
    portable_encrypt(enc_, in, out, blocks);
  } else {
    // The first call enciphers while it fills enc_, sparing a separate expansion pass.
    portable_encrypt_expanding(key_.data(), enc_, in, out, blocks);
    enc_built_ = true;
  }
}

void Aes128::decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  // Only the CPU engine fills dec_; the portable inverse reads enc_ backwards, so either direction
  // may build it for both.
  if (engine_ == Engine::CpuInstructions)
    cpu_decrypt(built_once(dec_built_, dec_, cpu_decryption_keys, key_.data()), in, out, blocks);
  else
    portable_decrypt(built_once(enc_built_, enc_, portable_round_keys, key_.data()), in, out, blocks);
}

}  // namespace keyaccess::aes
