#include "name_compare.h"

#include "platform/codepage.h"

namespace platform::detail {
namespace {

unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace

bool names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (is_gbk_lead(ca) && i + 1 < a.size()) {
      // A double-byte character: both bytes must match exactly (a trail byte may look
      // like an ASCII letter).
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (fold(ca) != fold(cb)) return false;
  }
  return true;
}

}  // namespace platform::detail
