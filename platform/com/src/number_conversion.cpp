/*
 * Rounds exact, floating and textual numbers to 128-bit integers and writes numbers as decimal
 * text. Exact numbers and text are handled in integer arithmetic, so halves are recognised
 * exactly, and both share one rule for ties. Range limits are applied before values become signed,
 * which leaves the check against the final type to the caller.
 */
#include "number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace com {
namespace {

Uint128 power_of_ten(unsigned exponent) {
  Uint128 p = 1;
  for (unsigned i = 0; i < exponent; ++i) p *= 10;
  return p;
}

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The whole number q rounded up when the fraction dropped from it is above one half, or is
// one half and q is odd; `against_half` is below, at or above 0 as the fraction is to 1/2.
Uint128 round_half_even(Uint128 q, int against_half) {
  // With the fraction at exactly one half, 2 stays 2 and 3 becomes 4.
  return (against_half > 0 || (against_half == 0 && (q & 1) != 0)) ? q + 1 : q;
}

int compare(Uint128 a, Uint128 b) { return a < b ? -1 : (a > b ? 1 : 0); }

// 10^30 is below 2^100, so a number of this many digits fits Int128 with room for rounding up.
constexpr int kMaxIntegerDigits = 30;

}  // namespace

ScaledNumber scaled(Int128 value, unsigned scale) {
  ScaledNumber n;
  n.negative = value < 0;
  // Negates as unsigned, because the most negative Int128 has no positive counterpart.
  n.magnitude = n.negative ? Uint128(0) - static_cast<Uint128>(value) : static_cast<Uint128>(value);
  n.scale = scale;
  return n;
}

Int128 round_to_integer(const ScaledNumber& number) {
  const Uint128 divisor = power_of_ten(number.scale);
  // Doubling the remainder compares it with one half without a division. For 2.5 as 25000 at scale
  // 4, the quotient is 2 and twice 5000 equals 10000, a tie that keeps the even 2.
  const Uint128 q = round_half_even(number.magnitude / divisor,
                                    compare(2 * (number.magnitude % divisor), divisor));
  const auto magnitude = static_cast<Int128>(q);
  return number.negative ? -magnitude : magnitude;
}

std::optional<Int128> round_to_integer(double number) {
  if (!std::isfinite(number) || std::fabs(number) >= 0x1p100) return std::nullopt;
  double whole = std::floor(number);
  const double fraction = number - whole;  // exact
  // Works for negative numbers as well, since floor goes downwards: -2.5 gives -3 and a fraction
  // of 0.5, and as -3 is odd the result is -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return static_cast<Int128>(whole);
}

HRESULT integer_from_text(std::u16string_view text, Int128& value) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';

  // The digits without the point, and how many of them stand before it.
  std::u16string digits;
  // The position may end up below zero or past the digits once the exponent is added. "1.5e3"
  // gives digits "15" and point 1, then 4, which reads as 1500.
  long long point = 0;
  for (; i < text.size() && is_digit(text[i]); ++i, ++point) digits.push_back(text[i]);
  if (i < text.size() && text[i] == u'.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) digits.push_back(text[i]);
  }
  if (digits.empty()) return DISP_E_TYPEMISMATCH;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      negative_exponent = text[i++] == u'-';
    }
    if (i == text.size() || !is_digit(text[i])) return DISP_E_TYPEMISMATCH;
    long long exponent = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      // The cap prevents overflow on a long exponent while its remaining digits are still consumed
      // and checked.
      exponent = std::min(exponent * 10 + (text[i] - u'0'), 1000000LL);  // far beyond any range
    }
    point += negative_exponent ? -exponent : exponent;
  }
  if (i != text.size()) return DISP_E_TYPEMISMATCH;

  const std::size_t first = digits.find_first_not_of(u'0');
  // Zero is settled before the range check, so "0e99" is 0 and no overflow.
  if (first == std::u16string::npos) {
    value = 0;
    return S_OK;
  }
  digits.erase(0, first);
  // Dropping leading zeros moves the point too: "0.05" goes from "005" with point 1 to "5" with
  // point -1. The first digit is now nonzero, so the point alone tells the size of the number.
  point -= static_cast<long long>(first);
  if (point > kMaxIntegerDigits) return DISP_E_OVERFLOW;

  Uint128 q = 0;
  for (long long d = 0; d < point; ++d) {
    const bool written = d < static_cast<long long>(digits.size());
    q = q * 10 + (written ? Uint128(digits[static_cast<std::size_t>(d)] - u'0') : 0);
  }
  int against_half = -1;  // also when nothing is dropped, or less than a tenth
  // Compares the dropped part with one half by its first digit, looking further only at a 5: "2.5"
  // is a tie and gives 2, "2.501" is above and gives 3. A negative point means less than a tenth,
  // which rounds to 0.
  if (point >= 0 && point < static_cast<long long>(digits.size())) {
    const auto at = static_cast<std::size_t>(point);
    const bool more = digits.find_first_not_of(u'0', at + 1) != std::u16string::npos;
    against_half = digits[at] != u'5' ? digits[at] - u'5' : (more ? 1 : 0);
  }
  q = round_half_even(q, against_half);
  value = negative ? -static_cast<Int128>(q) : static_cast<Int128>(q);
  return S_OK;
}

std::u16string text_from(const ScaledNumber& number) {
  // Digits from the last one, the point after `scale` of them, at least one before it.
  std::u16string reversed;
  Uint128 m = number.magnitude;
  // Going on until `place` passes the scale supplies the zeros of small fractions: 5 at scale 2 is
  // collected as "50.0" and reads 0.05.
  for (unsigned place = 0; m != 0 || place <= number.scale; ++place, m /= 10) {
    if (place == number.scale && place != 0) reversed.push_back(u'.');
    reversed.push_back(static_cast<char16_t>(u'0' + static_cast<int>(m % 10)));
  }
  // Whole numbers must skip this, or 100 would lose its zeros. For 20000 at scale 4 the reversed
  // text is "0000.2", and the point goes along with the zeros to leave "2".
  if (number.scale != 0) {
    const std::size_t last = reversed.find_first_not_of(u'0');  // trailing zeros of the fraction
    reversed.erase(0, reversed[last] == u'.' ? last + 1 : last);
  }
  if (number.negative && number.magnitude != 0) reversed.push_back(u'-');
  return {reversed.rbegin(), reversed.rend()};
}

std::u16string text_from(double number, int digits) {
  // Also catches negative zero, which would otherwise be written with a minus sign.
  if (number == 0) return u"0";
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, digits).ptr;
  std::u16string text;
  for (const char* p = buffer; p != end; ++p) {
    const char c = *p;
    // Turns the exponent mark from "e" into "E"; infinities and NaN come out in capitals as well.
    text.push_back(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  return text;
}

}  // namespace com
