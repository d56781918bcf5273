// AES-128 ECB on 1 MiB: the exported cipher (with the engine the process picks), each of
// our engines on its own, and nettle in its default mode, which uses the processor's AES
// instructions where it has them. Every run includes setting up the key, as the exports do.
#include <benchmark/benchmark.h>
#include <nettle/aes.h>

#include <cstdint>
#include <random>
#include <vector>

#include "keyaccess/aes/aes128.h"
#include "qorv_ex_common.h"

namespace {

using keyaccess::aes::Aes128;
using keyaccess::aes::Engine;

// 1,048,576 bytes, which is 65,536 AES blocks with no remainder.
constexpr int kSize = 1 << 20;
// Sixteen characters and a closing zero; the engines and nettle read just the sixteen as the raw
// key.
const char kKey[] = "0123456789abcdef";
const auto* const kKeyBytes = reinterpret_cast<const std::uint8_t*>(kKey);

std::vector<std::uint8_t> random_data(std::size_t n) {
  // The fixed seed gives the same bytes on every run, so that results can be compared.
  std::mt19937 rng(1);
  std::vector<std::uint8_t> data(n);
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  return data;
}

// Runs `pass` over 1 MiB of random bytes into a buffer of the same size.
template <class Pass>
void run_mebibyte(benchmark::State& state, Pass pass) {
  // Both buffers are set up once, outside the timed loop.
  const auto in = random_data(kSize);
  std::vector<std::uint8_t> out(kSize);
  for (auto _ : state) {
    pass(in.data(), out.data());
    // Together with the next line this makes the compiler treat the output as read, so the work
    // can't be dropped.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}

void BM_Encrypt_2(benchmark::State& state) {
  const auto plain = random_data(kSize);
  // The encrypted form has its own length, so its buffer is sized by GetNeedLen and not by kSize.
  std::vector<std::uint8_t> form(static_cast<std::size_t>(GetNeedLen(kSize)));
  for (auto _ : state) {
    Encrypt_2(plain.data(), kSize, form.data(), kKey);
    benchmark::DoNotOptimize(form.data());
  }
  // Counts the plain bytes, not the length of the form, so the rate compares directly with the
  // bare engines.
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Encrypt_2);

void BM_Decrypt_2(benchmark::State& state) {
  const auto plain = random_data(kSize);
  std::vector<std::uint8_t> form(static_cast<std::size_t>(GetNeedLen(kSize)));
  // Done once before the loop: only the decryption is timed.
  Encrypt_2(plain.data(), kSize, form.data(), kKey);
  std::vector<std::uint8_t> out(kSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Decrypt_2(form.data(), static_cast<int>(form.size()), out.data(), kKey));
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Decrypt_2);

void BM_Engine(benchmark::State& state, Engine engine, bool decrypt) {
  // Reported as skipped where the instructions are absent, so the portable engine's benchmarks
  // still run on such a machine.
  if (engine == Engine::CpuInstructions && !keyaccess::aes::cpu_has_aes_instructions())
    return state.SkipWithError("the processor has no AES instructions");
  run_mebibyte(state, [engine, decrypt](const std::uint8_t* in, std::uint8_t* out) {
    // Constructed inside the pass on purpose, so every iteration pays for the key schedule. Moving
    // it out would make the comparison with the exports unfair.
    const Aes128 cipher(kKeyBytes, engine);
    if (decrypt)
      cipher.decrypt_blocks(in, out, kSize / keyaccess::aes::kBlockSize);
    else
      cipher.encrypt_blocks(in, out, kSize / keyaccess::aes::kBlockSize);
  });
}
// One function serves four benchmarks; the second argument becomes part of the benchmark's name,
// and the last one chooses decryption.
BENCHMARK_CAPTURE(BM_Engine, encrypt_cpu_instructions, Engine::CpuInstructions, false);
BENCHMARK_CAPTURE(BM_Engine, decrypt_cpu_instructions, Engine::CpuInstructions, true);
BENCHMARK_CAPTURE(BM_Engine, encrypt_portable, Engine::Portable, false);
BENCHMARK_CAPTURE(BM_Engine, decrypt_portable, Engine::Portable, true);

void BM_NettleEncrypt(benchmark::State& state) {
  run_mebibyte(state, [](const std::uint8_t* in, std::uint8_t* out) {
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, kKeyBytes);
    // nettle takes the length in bytes, not blocks, and the destination before the source, the
    // reverse of the pass's own parameters.
    aes128_encrypt(&ctx, kSize, out, in);
  });
}
BENCHMARK(BM_NettleEncrypt);

void BM_NettleDecrypt(benchmark::State& state) {
  run_mebibyte(state, [](const std::uint8_t* in, std::uint8_t* out) {
    aes128_ctx ctx;
    // Decryption needs its own key setup in nettle; a context prepared for encryption would not
    // do.
    aes128_set_decrypt_key(&ctx, kKeyBytes);
    aes128_decrypt(&ctx, kSize, out, in);
  });
}
BENCHMARK(BM_NettleDecrypt);

}  // namespace

BENCHMARK_MAIN();
