// One identity call on a simulated key through the Java binding against the same call
// through the key-access library, in one process and interleaved, so that both see the same
// machine at the same moment. The Java side is the binding's native method as a JVM calls
// it, given its key path through the JNI string services; goal: at most 1.1 times the C call.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "com_tarnwick_jbelmarex.h"
#include "qorv_ex.h"
#include "testsupport/sim_keys.h"

namespace {

constexpr char kKeyPath[] = "sim:bench";

// The JNI services that a key-path argument needs, over UTF-16 texts of ours: enough to call
// a native method as a JVM would, without one.
class JavaStrings {
 public:
  JavaStrings() {
    functions_.GetStringLength = [](JNIEnv*, jstring s) { return jsize(text(s).size()); };
    functions_.GetStringChars = [](JNIEnv*, jstring s, jboolean*) {
      return reinterpret_cast<const jchar*>(text(s).data());
    };
    functions_.ReleaseStringChars = [](JNIEnv*, jstring, const jchar*) {};
    functions_.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
    env_.functions = &functions_;
  }
  JNIEnv* env() { return &env_; }
  static jstring string(const std::u16string& s) { return reinterpret_cast<jstring>(const_cast<std::u16string*>(&s)); }

 private:
  static const std::u16string& text(jstring s) { return *reinterpret_cast<const std::u16string*>(s); }

  JNINativeInterface_ functions_{};
  JNIEnv env_{};
};

JavaStrings java;
const std::u16string kJavaKeyPath = u"sim:bench";

bool call_from_c() {
  std::int32_t id = 0, version = 0;
  return GetIDVersionEx(&id, &version, kKeyPath) == 0;
}

bool call_from_java() {
  return Java_com_tarnwick_jbelmarex_GetIDEx(java.env(), nullptr, JavaStrings::string(kJavaKeyPath)) > 0;
}

template <bool (*Call)()>
void Alone(benchmark::State& state) {
  for (auto _ : state)
    if (!Call()) state.SkipWithError("call failed");
}
BENCHMARK(Alone<call_from_c>)->Name("Identity/C")->UseRealTime();
BENCHMARK(Alone<call_from_java>)->Name("Identity/Java")->UseRealTime();

// Both calls in turn in every iteration; the counters give each one's time and their ratio.
void Interleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration c{}, java_side{};
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool c_ok = call_from_c();
    const auto middle = Clock::now();
    const bool java_ok = call_from_java();
    const auto end = Clock::now();
    if (!c_ok || !java_ok) state.SkipWithError("call failed");
    c += middle - start;
    java_side += end - middle;
  }
  const auto n = double(state.iterations());
  const double c_ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(c).count()) / n;
  const double java_ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(java_side).count()) / n;
  state.counters["C_ns"] = c_ns;
  state.counters["Java_ns"] = java_ns;
  state.counters["Java_per_C"] = java_ns / c_ns;
}
BENCHMARK(Interleaved)->Name("Identity/interleaved")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The simulated key lives in a file that every exchange rewrites; on a memory file system
  // that costs no disk flush, so what is measured is the two libraries.
  if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 0);
  testsupport::SimKeys keys;
  keys.add_user_key("bench", 0x0BE7C4);
  if (!call_from_c() || !call_from_java()) {
    std::fprintf(stderr, "the simulated key does not answer\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
