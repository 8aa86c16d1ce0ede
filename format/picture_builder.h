// Builders of picture descriptor bytes (kind 19), so that modules and tests declare
// pictures by what they show instead of writing byte tables. Every builder sets
// flags bit 4, the right-entry position and the edit range to the first and last
// digit positions (the application's pictures all follow that rule).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagset {

using PictureBytes = std::vector<uint8_t>;

struct NumericPictureOptions {
  int integer_digits = 1;
  int decimals = 0;
  char point = '.';         // the decimal point shown before the decimals
  char group = 0;           // separator between groups of three integer digits; 0: none
  char left_sign = 0;       // shown at the left when negative ("-" or "("); 0: no left sign
  char right_sign = 0;      // shown at the right when negative; 0: no right sign
  std::string currency;     // up to 7 characters; empty: none
  bool floating = false;    // sign and currency stand against the leftmost digit
  bool sign_fixed = false;  // with floating: sign at its own position, currency at the far left
  char fill = 0;            // fills the leading empty digit positions; 0: none
  bool blank_when_zero = false;
};

// Layout, left to right:
//   not floating:           [sign] [currency literals] digits [point decimals] [right sign]
//   floating:               [one blank fill position per sign/currency character] digits ...
//   floating + sign_fixed:  [currency fill positions] [sign] digits ...
// Integer digits are interleaved with `group` literals every three digits from the right.
PictureBytes numeric_picture(const NumericPictureOptions& options);
// The application's numeric pictures of 2 and 3 digits: `width` digit positions,
// no sign, no currency, floating.
PictureBytes app_numeric_picture(int width);

// Date pictures, laid out by format ('#' digit, 'Z' digit shown blank when a
// leading zero, 'S' the separator, 'A' a blank the month name is written over):
//   1, 5 "Z#S##S##"     2, 6 "Z#S##S####"   3 "AAA Z#S####"   4 "AAAAAAAAAAAA Z#S ####"
//   (4 with a blank separator: "AAAAAAAAAAAA Z#S####")
//   7 "Z#SAAAS##"       8 "Z#SAAAS####"     9 "##S##S##"      10 "####S##S##"
//   11 "######"         12 "########"
// `width` 0 keeps the layout's width; a larger one adds blank literals on the right,
// a smaller one cuts positions off the right.
PictureBytes date_picture(int format, int width = 0, char separator = '/');
PictureBytes app_date_picture();  // format 1, width 8: " 1/15/90"

// Time pictures: 1 "Z#S##", 2 "####", 3 "Z#S##AA" (AM/PM over the two blanks at 5-6),
// 4 "Z#S##S##".
PictureBytes time_picture(int format, char separator = ':');

// A pattern picture from a template: '#' a digit position, 'Z' a digit position whose
// leading zero shows blank, any other character a literal.
PictureBytes pattern_picture(std::string_view layout, bool blank_when_zero = false);
PictureBytes phone_picture();          // "(ZZZ)###-####": 13 positions, 10 digits
PictureBytes blank_pattern_picture();  // one position holding a literal blank

// A scientific picture: sign position, integer digits (leading ones blank when zero),
// [point decimals], "E", exponent sign, exponent digits. "-1.23E+04" for (1, 2, 2).
PictureBytes scientific_picture(int integer_digits, int decimals, int exponent_digits, bool blank_when_zero = false);

// A string picture of `width` characters (no position entries).
PictureBytes string_picture(int width);

}  // namespace tagset
