// Conversions between BSTRs and the system's "ANSI" code page (GBK). They may throw
// std::bad_alloc; members called across a library boundary catch it.
#pragma once
#include <string>
#include <string_view>

#include "com/bstr.h"

namespace com {

// The text up to the first zero character, in GBK; a null BSTR gives "".
std::string ansi_from_bstr(BSTR bstr);
// A new BSTR of the GBK text (null when memory runs out); the caller frees it.
BSTR bstr_from_ansi(std::string_view ansi);

}  // namespace com
