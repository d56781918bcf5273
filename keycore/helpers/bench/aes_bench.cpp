// AES-128 ECB on 1 MiB: the exported cipher (with the engine the process picks), each of
// our engines on its own and nettle in its default mode, which uses the processor's AES
// instructions where it has them. Then the exports with each engine against nettle doing the
// same work in turn, on one block and on 1 MiB, which gives the ratios of both directions
// from one run: the processor's instructions against nettle's default mode, the portable
// engine against nettle's plain C code. Every run includes setting up the key, as the
// exports do.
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

// nettle in the mode that stands beside an engine: its default one, with the processor's
// instructions where it has them, beside ours; its plain C code beside the portable engine.
struct NettleFunctions {
  NettleC::SetKey set_encrypt_key;
  NettleC::SetKey set_decrypt_key;
  NettleC::Cipher encrypt;
  NettleC::Cipher decrypt;
};

const NettleFunctions* nettle_beside(Engine engine) {
  static const NettleFunctions linked{aes128_set_encrypt_key, aes128_set_decrypt_key, aes128_encrypt,
                                      aes128_decrypt};
  if (engine == Engine::CpuInstructions) return &linked;
  static const NettleC nettle;
  static const NettleFunctions plain_c{nettle.set_encrypt_key, nettle.set_decrypt_key, nettle.encrypt,
                                       nettle.decrypt};
  return nettle.loaded() ? &plain_c : nullptr;
}

// Each iteration makes `calls` calls of Encrypt_2 and of Decrypt_2 on `size` bytes with
// `engine`, and as many calls of nettle doing the same work (setting up the key, then the
// blocks), one after the other, so that both sides see the same load of the machine. The
// counters give the time of one call of each and our time over nettle's.
void BM_AgainstNettle(benchmark::State& state, Engine engine, int size, int calls) {
  if (engine == Engine::CpuInstructions && !keyaccess::aes::cpu_has_aes_instructions())
    return state.SkipWithError("the processor has no AES instructions");
  const NettleFunctions* nettle = nettle_beside(engine);
  if (nettle == nullptr) return state.SkipWithError("nettle could not be loaded a second time");
  keyaccess::aes::set_default_engine(engine);
  const auto plain = random_data(static_cast<std::size_t>(size));
  std::vector<std::uint8_t> form(static_cast<std::size_t>(GetNeedLen(size)));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
  const int form_size = static_cast<int>(form.size());
  const auto repeated = [calls](auto call) {
    return seconds([&] {
      for (int i = 0; i < calls; ++i) {
        call();
        benchmark::ClobberMemory();
      }
    });
  };
  const auto nettle_call = [&](NettleC::SetKey set_key, NettleC::Cipher cipher, const std::uint8_t* in) {
    aes128_ctx ctx;
    set_key(&ctx, kKeyBytes);
    cipher(&ctx, static_cast<std::size_t>(size), out.data(), in);
  };
  double ours_encrypt = 0, nettle_encrypt = 0, ours_decrypt = 0, nettle_decrypt = 0;
  for (auto _ : state) {
    ours_encrypt += repeated([&] { Encrypt_2(plain.data(), size, form.data(), kKey); });
    nettle_encrypt += repeated([&] { nettle_call(nettle->set_encrypt_key, nettle->encrypt, plain.data()); });
    ours_decrypt += repeated([&] { Decrypt_2(form.data(), form_size, out.data(), kKey); });
    nettle_decrypt += repeated([&] { nettle_call(nettle->set_decrypt_key, nettle->decrypt, form.data()); });
  }
  keyaccess::aes::set_default_engine(Engine::CpuInstructions);
  const double per_call = 1e9 / (static_cast<double>(state.iterations()) * calls);
  state.counters["encrypt_2_ns"] = ours_encrypt * per_call;
  state.counters["nettle_encrypt_ns"] = nettle_encrypt * per_call;
  state.counters["decrypt_2_ns"] = ours_decrypt * per_call;
  state.counters["nettle_decrypt_ns"] = nettle_decrypt * per_call;
  state.counters["encrypt_vs_nettle"] = ours_encrypt / nettle_encrypt;
  state.counters["decrypt_vs_nettle"] = ours_decrypt / nettle_decrypt;
}
BENCHMARK_CAPTURE(BM_AgainstNettle, one_block_cpu_instructions, Engine::CpuInstructions, 16, 2000);
BENCHMARK_CAPTURE(BM_AgainstNettle, one_block_portable, Engine::Portable, 16, 500);
BENCHMARK_CAPTURE(BM_AgainstNettle, mebibyte_cpu_instructions, Engine::CpuInstructions, kSize, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AgainstNettle, mebibyte_portable, Engine::Portable, kSize, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
