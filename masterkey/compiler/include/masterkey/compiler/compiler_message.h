#pragma once
#include <cstddef>
#include <string_view>

namespace masterkey::compiler {

// The message of a compiler code, as GBK bytes. The view's data() is zero-terminated; codes
// without a message of their own get the generic "other error" text.
std::string_view compiler_message(int code);

// Bytes of the longest message with its terminating zero: what a caller's buffer must hold.
inline constexpr std::size_t kMessageBufferSize = 57;

}  // namespace masterkey::compiler
