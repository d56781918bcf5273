// AES-128 ECB on 1 MiB: the exported cipher (with the engine the process picks), each of
// our engines on its own, nettle in its default mode, which uses the processor's AES
// instructions where it has them, and the portable engine against nettle's plain C code in
// turn, which gives the ratios of both directions from one run. Every run includes setting
// up the key, as the exports do.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <nettle/aes.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "keycore/aes/aes128.h"
#include "qorv_ex_common.h"

namespace {

using keyaccess::aes::Aes128;
using keyaccess::aes::Engine;

constexpr int kSize = 1 << 20;
const char kKey[] = "0123456789abcdef";
const auto* const kKeyBytes = reinterpret_cast<const std::uint8_t*>(kKey);

std::vector<std::uint8_t> random_data(std::size_t n) {
  std::mt19937 rng(1);
  std::vector<std::uint8_t> data(n);
  for (auto& b : data) b = static_cast<std::uint8_t>(rng());
  return data;
}

// Runs `pass` over 1 MiB of random bytes into a buffer of the same size.
template <class Pass>
void run_mebibyte(benchmark::State& state, Pass pass) {
  const auto in = random_data(kSize);
  std::vector<std::uint8_t> out(kSize);
  for (auto _ : state) {
    pass(in.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSize);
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

void BM_Engine(benchmark::State& state, Engine engine, bool decrypt) {
  if (engine == Engine::CpuInstructions && !keyaccess::aes::cpu_has_aes_instructions())
    return state.SkipWithError("the processor has no AES instructions");
  run_mebibyte(state, [engine, decrypt](const std::uint8_t* in, std::uint8_t* out) {
    Aes128 cipher(kKeyBytes, engine);
    if (decrypt)
      cipher.decrypt_blocks(in, out, kSize / keyaccess::aes::kBlockSize);
    else
      cipher.encrypt_blocks(in, out, kSize / keyaccess::aes::kBlockSize);
  });
}
BENCHMARK_CAPTURE(BM_Engine, encrypt_cpu_instructions, Engine::CpuInstructions, false);
BENCHMARK_CAPTURE(BM_Engine, decrypt_cpu_instructions, Engine::CpuInstructions, true);
BENCHMARK_CAPTURE(BM_Engine, encrypt_portable, Engine::Portable, false);
BENCHMARK_CAPTURE(BM_Engine, decrypt_portable, Engine::Portable, true);

void BM_NettleEncrypt(benchmark::State& state) {
  run_mebibyte(state, [](const std::uint8_t* in, std::uint8_t* out) {
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, kKeyBytes);
    aes128_encrypt(&ctx, kSize, out, in);
  });
}
BENCHMARK(BM_NettleEncrypt);

void BM_NettleDecrypt(benchmark::State& state) {
  run_mebibyte(state, [](const std::uint8_t* in, std::uint8_t* out) {
    aes128_ctx ctx;
    aes128_set_decrypt_key(&ctx, kKeyBytes);
    aes128_decrypt(&ctx, kSize, out, in);
  });
}
BENCHMARK(BM_NettleDecrypt);

// nettle's plain C code whatever the processor offers: a second copy of the library in a
// link-map namespace of its own, loaded after NETTLE_FAT_OVERRIDE has switched its use of
// processor features off (the copy this program links chose them when it was loaded).
class NettleC {
 public:
  NettleC() {
    ::setenv("NETTLE_FAT_OVERRIDE", "none", 1);
    handle_ = ::dlmopen(LM_ID_NEWLM, "libnettle.so.8", RTLD_NOW | RTLD_LOCAL);
    ::unsetenv("NETTLE_FAT_OVERRIDE");
    if (handle_ == nullptr) return;
    set_encrypt_key = reinterpret_cast<SetKey>(::dlsym(handle_, "nettle_aes128_set_encrypt_key"));
    set_decrypt_key = reinterpret_cast<SetKey>(::dlsym(handle_, "nettle_aes128_set_decrypt_key"));
    encrypt = reinterpret_cast<Cipher>(::dlsym(handle_, "nettle_aes128_encrypt"));
    decrypt = reinterpret_cast<Cipher>(::dlsym(handle_, "nettle_aes128_decrypt"));
  }
  NettleC(const NettleC&) = delete;
  NettleC& operator=(const NettleC&) = delete;

  bool loaded() const { return set_encrypt_key && set_decrypt_key && encrypt && decrypt; }

  using SetKey = void (*)(aes128_ctx*, const std::uint8_t*);
  using Cipher = void (*)(const aes128_ctx*, std::size_t, std::uint8_t*, const std::uint8_t*);
  SetKey set_encrypt_key = nullptr;
  SetKey set_decrypt_key = nullptr;
  Cipher encrypt = nullptr;
  Cipher decrypt = nullptr;

 private:
  void* handle_ = nullptr;  // kept loaded for the whole run
};

template <class Pass>
double seconds(Pass pass) {
  const auto start = std::chrono::steady_clock::now();
  pass();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration enciphers and deciphers the same megabyte with the portable engine and with
// nettle's C code, one after the other, so that both sides see the same load of the machine.
void BM_PortableAgainstNettleC(benchmark::State& state) {
  static const NettleC nettle;
  if (!nettle.loaded()) return state.SkipWithError("nettle could not be loaded a second time");
  const auto in = random_data(kSize);
  std::vector<std::uint8_t> out(kSize);
  const auto portable = [&](bool decrypt) {
    return seconds([&] {
      Aes128 cipher(kKeyBytes, Engine::Portable);
      if (decrypt)
        cipher.decrypt_blocks(in.data(), out.data(), kSize / keyaccess::aes::kBlockSize);
      else
        cipher.encrypt_blocks(in.data(), out.data(), kSize / keyaccess::aes::kBlockSize);
    });
  };
  const auto nettle_c = [&](NettleC::SetKey set_key, NettleC::Cipher cipher) {
    return seconds([&] {
      aes128_ctx ctx;
      set_key(&ctx, kKeyBytes);
      cipher(&ctx, kSize, out.data(), in.data());
    });
  };
  double portable_encrypt = 0, nettle_encrypt = 0, portable_decrypt = 0, nettle_decrypt = 0;
  for (auto _ : state) {
    portable_encrypt += portable(false);
    nettle_encrypt += nettle_c(nettle.set_encrypt_key, nettle.encrypt);
    portable_decrypt += portable(true);
    nettle_decrypt += nettle_c(nettle.set_decrypt_key, nettle.decrypt);
  }
  state.counters["encrypt_vs_nettle_c"] = portable_encrypt / nettle_encrypt;
  state.counters["decrypt_vs_nettle_c"] = portable_decrypt / nettle_decrypt;
}
BENCHMARK(BM_PortableAgainstNettleC)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
