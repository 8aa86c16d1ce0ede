// Number <-> text conversions and the narrowing rules between the numeric types.
//
// Where values leave a type's range the rules wrap; where no wrapping is defined
// (NaN, infinities) the choices are:
//   NaN                      reads as 0 in every integer and DECIMAL destination
//   +/- infinity             saturates: LONG 2147483647 / -2147483648, SHORT 32767 /
//                            -32768, BYTE 255 / 0, DECIMAL all digits 9 with the sign
//   finite reals out of range  wrap: the truncated value modulo 2^32 (LONG), 2^16
//                            (SHORT, with the sign rule), 2^8 (BYTE)
//   texts beyond LONG range  wrap modulo 2^32, as 32-bit accumulation does
//   DECIMAL overflow         keeps the d lowest integer digits (wraps modulo 10^d)
//   DECIMAL half-way values  round away from zero (as pictures do)
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/value.h"

namespace tagset {

namespace {

constexpr size_t kNumberTextMax = 32;  // characters of a text looked at when reading a number

// At most the first 32 characters, without leading and trailing blanks.
std::string_view number_field(std::string_view text) {
  text = text.substr(0, kNumberTextMax);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The truncated value of a finite real, reduced modulo 2^bits into [0, 2^bits).
uint32_t low_bits(double v, int bits) {
  const double modulus = std::ldexp(1.0, bits);
  double m = std::fmod(std::trunc(v), modulus);  // exact for every finite double
  if (m < 0) m += modulus;
  return static_cast<uint32_t>(m);
}

// Reads the longest prefix of `text` that forms a decimal floating-point number:
// [sign] digits [. digits] [(E|e) [sign] digits], with at least one mantissa digit.
double parse_real_prefix(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t mantissa_digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      end = j;
    }
  }
  const std::string_view number = text.substr(start, end - start);
  double v = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the decimal order of magnitude decides.
    const size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");  // there is one, or nothing overflows
    long order = first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
    if (e != std::string_view::npos) {
      size_t k = e + 1;
      const bool exp_negative = k < number.size() && number[k] == '-';
      if (k < number.size() && (number[k] == '+' || number[k] == '-')) ++k;
      long exponent = 0;
      for (; k < number.size(); ++k) exponent = std::min(exponent * 10 + (number[k] - '0'), 100000L);
      order += exp_negative ? -exponent : exponent;
    }
    v = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -v : v;
}

}  // namespace

std::string long_to_text(int32_t v) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

std::string real_to_text(double v) {
  if (std::isnan(v)) return "nan";
  if (v == 0) return "0";  // no "-0"
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 14);
  return std::string(buf, end);
}

double text_to_real(std::string_view text) { return parse_real_prefix(number_field(text)); }

int32_t text_to_long(std::string_view text) {
  text = number_field(text);
  text = text.substr(0, text.find('.'));
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t v = 0;  // accumulates with 32-bit wrap-around
  for (; i < text.size() && is_digit(text[i]); ++i) v = v * 10u + static_cast<uint32_t>(text[i] - '0');
  if (negative) v = 0u - v;
  return static_cast<int32_t>(v);
}

int16_t long_to_short(int32_t v) {
  const uint32_t bits = (static_cast<uint32_t>(v) & 0x7FFFu) | (v < 0 ? 0x8000u : 0u);
  return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

int16_t real_to_short(double v) {
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return v > 0 ? INT16_MAX : INT16_MIN;
  uint32_t bits = low_bits(v, 16);
  if (bits != 0) bits = (bits & 0x7FFFu) | (v < 0 ? 0x8000u : 0u);
  return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

int32_t real_to_long(double v) {
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return v > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int32_t>(low_bits(v, 32));
}

uint8_t real_to_byte(double v) {
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return v > 0 ? 255 : 0;
  return static_cast<uint8_t>(low_bits(v, 8));
}

// Packed DECIMAL: nibbles high before low; nibble 0 is the sign (8 negative, else
// 0), then `digits` integer digits, then `places` decimal digits, then a 0 nibble
// when digits + places is even.
//
//   d = 11, p = 0, 5551234567:   00 55 51 23 45 67
//   d = 3,  p = 2, -12.5:        80 12 50
namespace {

int nibble(const uint8_t* bytes, int i) { return i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F; }

void set_nibble(uint8_t* bytes, int i, int v) {
  uint8_t& b = bytes[i / 2];
  b = i % 2 == 0 ? static_cast<uint8_t>((b & 0x0F) | (v << 4)) : static_cast<uint8_t>((b & 0xF0) | (v & 0x0F));
}

// True when |v| lies exactly half-way between two multiples of 10^-places: written as
// m * 2^-f with m odd, that happens exactly when f == places + 1.
bool is_half_way(double v, int places) {
  if (v == 0 || !std::isfinite(v)) return false;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);
  uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  int e = exponent - 53;
  while ((m & 1u) == 0) m >>= 1, ++e;
  return -e == places + 1;
}

void write_decimal_digits(uint8_t* bytes, int digits, int places, bool negative, std::string_view integer_digits,
                          std::string_view decimal_digits) {
  const int size = decimal_size(digits, places);
  for (int i = 0; i < size; ++i) bytes[i] = 0;
  // The lowest `digits` integer digits, right-aligned; missing ones are zero.
  if (integer_digits.size() > static_cast<size_t>(digits)) integer_digits.remove_prefix(integer_digits.size() - digits);
  bool any = false;
  const int lead = digits - static_cast<int>(integer_digits.size());
  for (int i = 0; i < digits; ++i) {
    const int d = i < lead ? 0 : integer_digits[i - lead] - '0';
    any |= d != 0;
    set_nibble(bytes, 1 + i, d);
  }
  for (int i = 0; i < places; ++i) {
    const int d = static_cast<size_t>(i) < decimal_digits.size() ? decimal_digits[i] - '0' : 0;
    any |= d != 0;
    set_nibble(bytes, 1 + digits + i, d);
  }
  set_nibble(bytes, 0, negative && any ? 8 : 0);  // no negative zero
}

}  // namespace

double decimal_to_real(const uint8_t* bytes, int digits, int places) {
  std::string text;
  text.reserve(digits + places + 2);
  if (nibble(bytes, 0) == 8) text += '-';
  for (int i = 0; i < digits + places; ++i) {
    if (i == digits) text += '.';
    const int d = nibble(bytes, 1 + i);
    text += static_cast<char>(d <= 9 ? '0' + d : '?');  // a damaged nibble ends the number
  }
  if (places == 0) text += '.';
  return parse_real_prefix(text);
}

void real_to_decimal(double v, uint8_t* bytes, int digits, int places) {
  if (std::isnan(v)) v = 0;
  if (std::isinf(v)) {
    const std::string nines(static_cast<size_t>(digits + places), '9');
    write_decimal_digits(bytes, digits, places, v < 0, std::string_view(nines).substr(0, digits),
                         std::string_view(nines).substr(digits));
    return;
  }
  if (is_half_way(v, places)) v = std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
  // The fixed-point text: up to 309 integer digits, `places` decimals.
  std::string buf(330 + static_cast<size_t>(places), '\0');
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, places);
  std::string_view text(buf.data(), end - buf.data());
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view integer = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  write_decimal_digits(bytes, digits, places, negative, integer, decimals);
}

}  // namespace tagset
