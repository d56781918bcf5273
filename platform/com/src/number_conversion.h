// Numbers as automation converts them: to whole numbers rounded to the nearest, ties to
// the even one, and between numbers and decimal text.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "com/types.h"

namespace com {

using Int128 = __int128;
using Uint128 = unsigned __int128;

// An exact number: magnitude / 10^scale with a sign. Integers have scale 0, currency 4,
// decimals 0 to 28.
struct ScaledNumber {
  Uint128 magnitude = 0;
  bool negative = false;
  unsigned scale = 0;
};

ScaledNumber scaled(Int128 value, unsigned scale = 0);

Int128 round_to_integer(const ScaledNumber& number);
// Empty for infinities, NaN and magnitudes from 2^100 on.
std::optional<Int128> round_to_integer(double number);

// A decimal number with blanks around it, an optional sign, digits with an optional
// decimal point and an optional exponent ("1.5e3"), rounded. DISP_E_TYPEMISMATCH for any
// other text, DISP_E_OVERFLOW for 10^30 and beyond.
HRESULT integer_from_text(std::u16string_view text, Int128& value);

// Without trailing zeros after the decimal point, nor the point when nothing follows it.
std::u16string text_from(const ScaledNumber& number);
// At most `digits` significant digits, with an exponent ("1E+20") where it is shorter.
std::u16string text_from(double number, int digits);

}  // namespace com
