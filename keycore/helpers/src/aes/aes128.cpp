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
  static std::atomic<Engine> engine{usable(Engine::CpuInstructions)};
  return engine;
}

}  // namespace

Engine default_engine() { return chosen_engine().load(std::memory_order_relaxed); }

void set_default_engine(Engine engine) { chosen_engine().store(usable(engine), std::memory_order_relaxed); }

Aes128::Aes128(const std::uint8_t* key, Engine engine) : engine_(usable(engine)) {
  std::copy_n(key, kKeySize, key_.begin());
}

Aes128::~Aes128() {
  ::explicit_bzero(key_.data(), key_.size());
  if (enc_built_) ::explicit_bzero(&enc_, sizeof enc_);
  if (dec_built_) ::explicit_bzero(&dec_, sizeof dec_);
}

const Schedule& Aes128::encryption_keys() {
  if (!enc_built_) {
    if (engine_ == Engine::CpuInstructions)
      cpu_encryption_keys(key_.data(), enc_);
    else
      portable_encryption_keys(key_.data(), enc_);
    enc_built_ = true;
  }
  return enc_;
}

const Schedule& Aes128::decryption_keys() {
  if (!dec_built_) {
    if (engine_ == Engine::CpuInstructions)
      cpu_decryption_keys(key_.data(), dec_);
    else
      portable_decryption_keys(key_.data(), dec_);
    dec_built_ = true;
  }
  return dec_;
}

void Aes128::encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  if (engine_ == Engine::CpuInstructions) {
    cpu_encrypt(encryption_keys(), in, out, blocks);
  } else if (enc_built_) {
    portable_encrypt(enc_, in, out, blocks);
  } else {
    portable_encrypt_expanding(key_.data(), enc_, in, out, blocks);
    enc_built_ = true;
  }
}

void Aes128::decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  if (engine_ == Engine::CpuInstructions)
    cpu_decrypt(decryption_keys(), in, out, blocks);
  else
    portable_decrypt(decryption_keys(), in, out, blocks);
}

}  // namespace keyaccess::aes
