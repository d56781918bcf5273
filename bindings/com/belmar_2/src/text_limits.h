// The buffers into which text arguments are converted; longer texts are refused.
#pragma once
#include <cstddef>

namespace belmar_2::limits {

constexpr std::size_t kText = 255;      // instruction texts, the text of a .9t file
constexpr std::size_t kFileName = 252;  // so that the suffix fits
constexpr std::size_t kKeyCode = 19;    // hexadecimal key codes

}  // namespace belmar_2::limits
