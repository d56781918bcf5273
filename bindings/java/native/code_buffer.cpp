#include "code_buffer.h"

namespace jbelmarex {

bool CodeBuffer::replace(std::int32_t size) {
  if (size < 0) return false;
  // calloc: zero-filled without touching the pages of a large buffer; one byte at least,
  // so that an empty buffer is a buffer too.
  auto* fresh = static_cast<std::uint8_t*>(std::calloc(size > 0 ? std::size_t(size) : 1, 1));
  if (!fresh) return false;
  std::lock_guard lock(mutex_);
  bytes_.reset(fresh);
  size_ = std::size_t(size);
  return true;
}

bool CodeBuffer::store(std::int32_t pos, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  if (pos < 0 || std::size_t(pos) >= size_) return false;
  bytes_.get()[pos] = value;
  return true;
}

CodeBuffer& code_buffer() {
  static CodeBuffer buffer;
  return buffer;
}

}  // namespace jbelmarex
