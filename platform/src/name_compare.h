// Names (registry keys and values, profile sections and keys) compare without case, as
// the system does: ASCII letters fold, the two bytes of a GBK character never do.
#pragma once
#include <string_view>

namespace platform::detail {

bool names_equal(std::string_view a, std::string_view b);

}  // namespace platform::detail
