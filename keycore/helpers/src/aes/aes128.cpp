#include "keycore/aes/aes128.h"

#include <string.h>

#include <atomic>

#include "aes/engines.h"
#include "aes/key_schedule.h"

namespace keyaccess::aes {
namespace {

Engine usable(Engine engine) {
  return engine == Engine::CpuInstructions && !cpu_has_aes_instructions() ? Engine::Portable : engine;
}

std::atomic<Engine>& chosen_engine() {
  static std::atomic<Engine> engine{usable(Engine::CpuInstructions)};
  return engine;
}

}  // namespace

Engine default_engine() { return chosen_engine().load(std::memory_order_relaxed); }

void set_default_engine(Engine engine) { chosen_engine().store(usable(engine), std::memory_order_relaxed); }

Aes128::Aes128(const std::uint8_t* key, Engine engine)
    : engine_(usable(engine)), enc_(expand_key(key)), dec_(inverse_round_keys(enc_)) {}

Aes128::~Aes128() {
  ::explicit_bzero(enc_.data(), enc_.size());
  ::explicit_bzero(dec_.data(), dec_.size());
}

void Aes128::encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
  if (engine_ == Engine::CpuInstructions)
    cpu_encrypt(enc_, in, out, blocks);
  else
    portable_encrypt(enc_, in, out, blocks);
}

void Aes128::decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
  if (engine_ == Engine::CpuInstructions)
    cpu_decrypt(dec_, in, out, blocks);
  else
    portable_decrypt(dec_, in, out, blocks);
}

}  // namespace keyaccess::aes
