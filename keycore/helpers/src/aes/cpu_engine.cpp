// The processor's AES instructions (x86), compiled for them whatever the build targets and
// run only where the processor has them. Eight blocks at a time keep the pipeline full.
#include "aes/engines.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#define QORV_AES_TARGET __attribute__((target("aes,sse2")))

namespace keyaccess::aes {
namespace {

constexpr std::size_t kLanes = 8;

using Keys = __m128i[kRounds + 1];

QORV_AES_TARGET void load_keys(const RoundKeys& keys, Keys& k) {
  for (std::size_t r = 0; r <= kRounds; ++r)
    k[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keys.data() + kBlockSize * r));
}

QORV_AES_TARGET __m128i load_block(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

QORV_AES_TARGET void store_block(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

struct Encrypt {
  QORV_AES_TARGET static __m128i round(__m128i s, __m128i k) { return _mm_aesenc_si128(s, k); }
  QORV_AES_TARGET static __m128i last(__m128i s, __m128i k) { return _mm_aesenclast_si128(s, k); }
};

struct Decrypt {
  QORV_AES_TARGET static __m128i round(__m128i s, __m128i k) { return _mm_aesdec_si128(s, k); }
  QORV_AES_TARGET static __m128i last(__m128i s, __m128i k) { return _mm_aesdeclast_si128(s, k); }
};

// The lanes are unrolled so that each block's state stays in a register.
template <class Step, std::size_t... lane>
QORV_AES_TARGET void run_lanes(const Keys& k, const std::uint8_t* in, std::uint8_t* out,
                               std::index_sequence<lane...>) {
  __m128i s[sizeof...(lane)];
  ((s[lane] = _mm_xor_si128(load_block(in + kBlockSize * lane), k[0])), ...);
  for (std::size_t r = 1; r < kRounds; ++r) ((s[lane] = Step::round(s[lane], k[r])), ...);
  (store_block(out + kBlockSize * lane, Step::last(s[lane], k[kRounds])), ...);
}

template <class Step>
QORV_AES_TARGET void run_blocks(const RoundKeys& keys, const std::uint8_t* in, std::uint8_t* out,
                                std::size_t blocks) {
  Keys k;
  load_keys(keys, k);
  for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlockSize, out += kLanes * kBlockSize)
    run_lanes<Step>(k, in, out, std::make_index_sequence<kLanes>());
  for (; blocks > 0; --blocks, in += kBlockSize, out += kBlockSize)
    run_lanes<Step>(k, in, out, std::make_index_sequence<1>());
}

}  // namespace

bool cpu_has_aes_instructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  return (ecx & bit_AES) != 0 && (edx & bit_SSE2) != 0;
}

QORV_AES_TARGET void cpu_encrypt(const RoundKeys& enc, const std::uint8_t* in, std::uint8_t* out,
                                 std::size_t blocks) {
  run_blocks<Encrypt>(enc, in, out, blocks);
}

QORV_AES_TARGET void cpu_decrypt(const RoundKeys& dec, const std::uint8_t* in, std::uint8_t* out,
                                 std::size_t blocks) {
  run_blocks<Decrypt>(dec, in, out, blocks);
}

}  // namespace keyaccess::aes

#else

namespace keyaccess::aes {

bool cpu_has_aes_instructions() { return false; }

void cpu_encrypt(const RoundKeys& enc, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  portable_encrypt(enc, in, out, blocks);
}

void cpu_decrypt(const RoundKeys& dec, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  portable_decrypt(dec, in, out, blocks);
}

}  // namespace keyaccess::aes

#endif
