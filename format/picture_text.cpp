#include "format/picture_text.h"

#include <cctype>

namespace tagset::picture_text {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }

// Exponents far beyond any double only make longer runs of zeros; this bound keeps
// the digit strings small without changing any result.
constexpr int kExponentLimit = 400;

}  // namespace

std::string prepare(std::string_view v) {
  size_t b = v.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = v.find_last_not_of(" \t\r\n");
  return std::string(v.substr(b, e + 1 - b));
}

std::string initial_text(const PictureView& pic) {
  std::string out(pic.width(), ' ');
  for (int i = 0; i < pic.width(); ++i) {
    int t = pic.type(i);
    if (t >= pic::kFillPos && t <= pic::kLiteral3 && t != pic::kDigit && t != pic::kExpDigit) out[i] = pic.literal(i);
  }
  return out;
}

int place_from_right(std::string& out, const PictureView& pic, std::string_view digits, int limit, int type,
                     bool* all_placed) {
  int leftmost = limit;
  size_t k = digits.size();
  for (int i = limit - 1; i >= 0 && k > 0; --i) {
    if (pic.type(i) != type) continue;
    out[i] = digits[--k];
    leftmost = i;
  }
  if (all_placed) *all_placed = k == 0;
  return leftmost;
}

Decimal parse_decimal(std::string_view text) {
  Decimal d;
  bool point = false, in_exponent = false, exp_negative = false, exp_sign_allowed = false;
  int exponent = 0;
  for (char c : text) {
    if (in_exponent) {
      if ((c == '+' || c == '-') && exp_sign_allowed) {
        exp_negative = c == '-';
      } else if (is_digit(c)) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (c - '0');
      } else {
        d.valid = false;
        break;
      }
      exp_sign_allowed = false;
    } else if (is_digit(c)) {
      if (point) {
        d.digits += c;
      } else if (c != '0' || !d.digits.empty()) {
        d.digits += c;
        ++d.integer_digits;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == '-' && !d.negative) {
      d.negative = true;
    } else if (c == 'E' || c == 'e') {
      in_exponent = exp_sign_allowed = true;
    } else {
      d.valid = false;
      break;
    }
  }
  if (!d.valid) return Decimal{false, false, "0", 1};
  if (exponent > kExponentLimit) exponent = kExponentLimit;
  d.integer_digits += exp_negative ? -exponent : exponent;
  if (d.integer_digits < 0) {
    d.digits.insert(0, static_cast<size_t>(-d.integer_digits), '0');
    d.integer_digits = 0;
  }
  if (static_cast<size_t>(d.integer_digits) > d.digits.size()) d.digits.resize(d.integer_digits, '0');
  while (d.integer_digits > 0 && d.digits[0] == '0') {  // "0.05E2" has integer part 5
    d.digits.erase(0, 1);
    --d.integer_digits;
  }
  if (d.zero()) d.negative = false;
  return d;
}

void round_to(Decimal& d, int decimals) {
  size_t keep = static_cast<size_t>(d.integer_digits + decimals);
  if (d.digits.size() <= keep) {
    d.digits.resize(keep, '0');
  } else {
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    for (size_t i = keep; up && i-- > 0;) {
      if (d.digits[i] == '9') {
        d.digits[i] = '0';
      } else {
        ++d.digits[i];
        up = false;
      }
    }
    if (up) {
      d.digits.insert(0, 1, '1');
      ++d.integer_digits;
    }
  }
  if (d.digits.empty()) {
    d.digits.assign(1, '0');
    d.integer_digits = 1;
  }
  if (d.zero()) d.negative = false;
}

int32_t read_long(std::string_view text) {
  std::string t = prepare(text.substr(0, 32));
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int64_t v = 0;
  for (; i < t.size() && is_digit(t[i]); ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > INT32_MAX) v = int64_t{INT32_MAX} + 1;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(v);
}

void Scanner::skip_leading() {
  while (at_ < s_.size() &&
         (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\b' || s_[at_] == '\r' || s_[at_] == '\n'))
    ++at_;
}

int64_t Scanner::digits() {
  int64_t v = 0;
  for (; at_ < s_.size() && is_digit(s_[at_]); ++at_)
    if (v < 1'000'000'000'000) v = v * 10 + (s_[at_] - '0');
  return v;
}

void Scanner::skip_to_digit() {
  while (at_ < s_.size() && !is_digit(s_[at_])) ++at_;
}

void Scanner::skip_to_letter() {
  while (at_ < s_.size() && !is_letter(s_[at_])) ++at_;
}

char Scanner::next_letter() {
  skip_to_letter();
  return at_ < s_.size() ? s_[at_] : 0;
}

bool Scanner::match(std::string_view name) {
  if (name.empty() || s_.size() - at_ < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s_[at_ + i])) != std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  at_ += name.size();
  return true;
}

}  // namespace tagset::picture_text
