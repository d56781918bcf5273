// AES with a 128-bit key (10 rounds) on single 16-byte blocks.
//
// Two engines give the same bytes: the processor's AES instructions where it has them,
// and portable code whose time and memory accesses depend on neither the key nor the data
// (no lookup tables, no branches on secret bytes). Each process picks the instructions
// when the processor offers them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace keyaccess::aes {

inline constexpr std::size_t kBlockSize = 16;
inline constexpr std::size_t kKeySize = 16;
inline constexpr std::size_t kRounds = 10;

enum class Engine { Portable, CpuInstructions };

// Asks the processor once per process.
bool cpu_has_aes_instructions();
// The engine that Aes128 uses unless told otherwise.
Engine default_engine();
// For tests and benchmarks: makes every later Aes128 of the process use `engine` (the
// portable one when the processor lacks the instructions).
void set_default_engine(Engine engine);

// Round keys, round 0 first, in the form their engine adds them: the state's 16 bytes at the
// start of each round's words for the processor's instructions, the state's eight bit
// planes, two to a vector, for the portable engine.
struct Schedule {
  alignas(16) std::array<std::array<std::uint64_t, 8>, kRounds + 1> rounds;
};

// One object serves one thread at a time: the round keys of a direction are built by the
// first call in that direction and kept for the later ones.
class Aes128 {
 public:
  // Keeps the first 16 bytes at key, taken as they stand.
  explicit Aes128(const std::uint8_t* key, Engine engine = default_engine());
  ~Aes128();
  Aes128(const Aes128&) = delete;
  Aes128& operator=(const Aes128&) = delete;

  Engine engine() const { return engine_; }

  // in and out may be the same buffer; both hold blocks * 16 bytes.
  void encrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);
  void decrypt_blocks(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

 private:
  Engine engine_;
  std::array<std::uint8_t, kKeySize> key_;
  bool enc_built_ = false;
  bool dec_built_ = false;
  // The cipher's round keys; the portable engine deciphers with them too.
  Schedule enc_;
  // The processor's instructions decipher with the equivalent inverse cipher's: the rounds
  // reversed, inner ones through InvMixColumns.
  Schedule dec_;
};

}  // namespace keyaccess::aes
