// The processor's AES instructions (x86), compiled for them whatever the build targets and
// run only where the processor has them. Eight blocks at a time keep the pipeline full.
#include "aes/engines.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#include "aes/key_schedule.h"

#define QORV_AES_TARGET __attribute__((target("aes,sse2")))

namespace keyaccess::aes {
namespace {

constexpr std::size_t kLanes = 8;

QORV_AES_TARGET __m128i load_block(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

QORV_AES_TARGET void store_block(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

QORV_AES_TARGET __m128i round_key(const Schedule& keys, std::size_t r) { return load_block(keys.rounds[r].data()); }

// The step of the key expansion; AESKEYGENASSIST gives SubWord(RotWord(last column)) ^ rcon
// in its last column, and takes rcon only as an immediate.
template <std::uint8_t rcon>
QORV_AES_TARGET __m128i next_round_key(__m128i previous) {
  const __m128i added = _mm_shuffle_epi32(_mm_aeskeygenassist_si128(previous, rcon), 0xFF);
  previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
  previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 8));
  return _mm_xor_si128(previous, added);
}

using RoundKeys = __m128i[kRounds + 1];

template <std::size_t... r>
QORV_AES_TARGET void expand_key(const std::uint8_t* key, RoundKeys& keys, std::index_sequence<r...>) {
  keys[0] = load_block(key);
  ((keys[r + 1] = next_round_key<kRoundConstants[r]>(keys[r])), ...);
}

QORV_AES_TARGET void expand_key(const std::uint8_t* key, RoundKeys& keys) {
  expand_key(key, keys, std::make_index_sequence<kRounds>());
}

struct InvMixColumns {
  QORV_AES_TARGET void operator()(__m128i& round_key) const { round_key = _mm_aesimc_si128(round_key); }
};

QORV_AES_TARGET void keep(const RoundKeys& keys, Schedule& schedule) {
  for (std::size_t r = 0; r <= kRounds; ++r) store_block(schedule.rounds[r].data(), keys[r]);
}

struct Encrypt {
  QORV_AES_TARGET static __m128i round(__m128i s, __m128i k) { return _mm_aesenc_si128(s, k); }
  QORV_AES_TARGET static __m128i last(__m128i s, __m128i k) { return _mm_aesenclast_si128(s, k); }
};

struct Decrypt {
  QORV_AES_TARGET static __m128i round(__m128i s, __m128i k) { return _mm_aesdec_si128(s, k); }
  QORV_AES_TARGET static __m128i last(__m128i s, __m128i k) { return _mm_aesdeclast_si128(s, k); }
};

// The lanes are unrolled so that each block's state stays in a register; the round keys
// are read where the schedule keeps them.
template <class Step, std::size_t... lane>
QORV_AES_TARGET void run_lanes(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out,
                               std::index_sequence<lane...>) {
  __m128i s[sizeof...(lane)];
  const __m128i first = round_key(keys, 0);
  ((s[lane] = _mm_xor_si128(load_block(in + kBlockSize * lane), first)), ...);
  for (std::size_t r = 1; r < kRounds; ++r) {
    const __m128i k = round_key(keys, r);
    ((s[lane] = Step::round(s[lane], k)), ...);
  }
  const __m128i last = round_key(keys, kRounds);
  (store_block(out + kBlockSize * lane, Step::last(s[lane], last)), ...);
}

template <class Step>
QORV_AES_TARGET void run_blocks(const Schedule& keys, const std::uint8_t* in, std::uint8_t* out,
                                std::size_t blocks) {
  for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlockSize, out += kLanes * kBlockSize)
    run_lanes<Step>(keys, in, out, std::make_index_sequence<kLanes>());
  for (; blocks > 0; --blocks, in += kBlockSize, out += kBlockSize)
    run_lanes<Step>(keys, in, out, std::make_index_sequence<1>());
}

bool ask_processor() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (ecx & bit_AES) != 0 && (edx & bit_SSE2) != 0;
}

}  // namespace

// cpuid traps to the hypervisor in a virtual machine: asked once.
bool cpu_has_aes_instructions() {
  static const bool has = ask_processor();
  return has;
}

// The key expansions start on a 64-byte line: where the linker happens to put them otherwise
// changes the time of a call that sets up a key by a tenth.
#define QORV_AES_LINE_ALIGNED __attribute__((aligned(64)))

QORV_AES_LINE_ALIGNED QORV_AES_TARGET void cpu_encryption_keys(const std::uint8_t* key, Schedule& enc) {
  RoundKeys keys;
  expand_key(key, keys);
  keep(keys, enc);
}

QORV_AES_LINE_ALIGNED QORV_AES_TARGET void cpu_decryption_keys(const std::uint8_t* key, Schedule& dec) {
  RoundKeys keys;
  expand_key(key, keys);
  invert_round_keys(keys, InvMixColumns());
  keep(keys, dec);
}

void cpu_encrypt(const Schedule& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks<Encrypt>(enc, in, out, blocks);
}

void cpu_decrypt(const Schedule& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  run_blocks<Decrypt>(dec, in, out, blocks);
}

}  // namespace keyaccess::aes

#else

namespace keyaccess::aes {

bool cpu_has_aes_instructions() { return false; }

void cpu_encryption_keys(const std::uint8_t* key, Schedule& enc) { portable_round_keys(key, enc); }

void cpu_decryption_keys(const std::uint8_t* key, Schedule& dec) { portable_round_keys(key, dec); }

void cpu_encrypt(const Schedule& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  portable_encrypt(enc, in, out, blocks);
}

void cpu_decrypt(const Schedule& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  portable_decrypt(dec, in, out, blocks);
}

}  // namespace keyaccess::aes

#endif
