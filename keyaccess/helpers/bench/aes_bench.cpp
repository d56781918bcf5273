// AES-128 ECB throughput of the exported cipher against nettle on 1 MiB.
// Nettle picks AES-NI where the processor has it; NETTLE_FAT_OVERRIDE=none makes it use
// its table-based code, the fair peer of ours.
#include <benchmark/benchmark.h>
#include <nettle/aes.h>

#include <cstdint>
#include <random>
#include <vector>

#include "qorv_ex_common.h"

namespace {

constexpr int kSize = 1 << 20;
const char kKey[] = "0123456789abcdef";

std::vector<std::uint8_t> random_data(std::size_t n) {
  std::mt19937 rng(1);
  std::vector<std::uint8_t> data(n);
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  return data;
}

void BM_Encrypt_2(benchmark::State& state) {
  const auto plain = random_data(kSize);
  std::vector<std::uint8_t> form(static_cast<std::size_t>(GetNeedLen(kSize)));
  for (auto _ : state) {
    Encrypt_2(plain.data(), kSize, form.data(), kKey);
    benchmark::DoNotOptimize(form.data());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Encrypt_2);

void BM_Decrypt_2(benchmark::State& state) {
  const auto plain = random_data(kSize);
  std::vector<std::uint8_t> form(static_cast<std::size_t>(GetNeedLen(kSize)));
  Encrypt_2(plain.data(), kSize, form.data(), kKey);
  std::vector<std::uint8_t> out(kSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Decrypt_2(form.data(), static_cast<int>(form.size()), out.data(), kKey));
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_Decrypt_2);

void BM_NettleEncrypt(benchmark::State& state) {
  const auto plain = random_data(kSize);
  std::vector<std::uint8_t> out(kSize);
  for (auto _ : state) {
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, reinterpret_cast<const std::uint8_t*>(kKey));
    aes128_encrypt(&ctx, kSize, out.data(), plain.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_NettleEncrypt);

void BM_NettleDecrypt(benchmark::State& state) {
  const auto cipher = random_data(kSize);
  std::vector<std::uint8_t> out(kSize);
  for (auto _ : state) {
    aes128_ctx ctx;
    aes128_set_decrypt_key(&ctx, reinterpret_cast<const std::uint8_t*>(kKey));
    aes128_decrypt(&ctx, kSize, out.data(), cipher.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kSize);
}
BENCHMARK(BM_NettleDecrypt);

}  // namespace

BENCHMARK_MAIN();
