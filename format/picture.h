// Pictures: the display formats of fields, carried as ready-made descriptor bytes
// (kind 19). format_value turns a value's text into exactly `width` display
// characters; unformat_value takes display text back to plain value text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagset {

// Month names and the AM/PM marks used by date and time pictures
// (index 0 holds blanks); normally taken from the options block.
struct Months {
  std::string abbr[13];
  std::string full[13];
  std::string am = "AM", pm = "PM";
};
const Months& default_months();

enum PictureKind : uint8_t {
  kNumericPicture = 0,
  kScientificPicture = 1,
  kDatePicture = 2,
  kTimePicture = 3,
  kPatternPicture = 4,
  kStringPicture = 5,
};

inline int picture_width(const uint8_t* pic) { return pic[1]; }
inline int picture_kind(const uint8_t* pic) { return (pic[2] | (pic[3] << 8)) & 7; }
// Size in bytes of a picture descriptor.
inline size_t picture_size(const uint8_t* pic) { return picture_kind(pic) <= 4 ? 25 + 2u * pic[1] : 25; }

std::string format_value(std::string_view value_text, const uint8_t* picture,
                         const Months& months = default_months());
// `picture` may be nullptr: the string-kind reading rules apply.
std::string unformat_value(std::string_view display_text, const uint8_t* picture,
                           const Months& months = default_months());

}  // namespace tagset
