// The native code buffer that Java programs fill byte by byte before deciphering it or
// running it. Its guard is held across a whole decipherment or run, so the buffer does not
// change or go away under them.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>

namespace jbelmarex {

class CodeBuffer {
 public:
  // A fresh zero-filled buffer of `size` bytes in place of the old one. A negative size,
  // or one that cannot be allocated, leaves the old buffer and returns false.
  bool replace(std::int32_t size);
  // False (and nothing stored) when pos lies outside the buffer.
  bool store(std::int32_t pos, std::uint8_t value);

  // Runs f(span of the buffer's bytes) with the buffer held.
  template <class F>
  auto with_bytes(F&& f) {
    std::lock_guard lock(mutex_);
    return f(std::span<std::uint8_t>(bytes_.get(), size_));
  }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::mutex mutex_;
  std::unique_ptr<std::uint8_t, Free> bytes_;
  std::size_t size_ = 0;
};

CodeBuffer& code_buffer();

}  // namespace jbelmarex
