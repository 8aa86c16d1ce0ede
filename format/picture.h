// Pictures: the display formats of fields, carried as ready-made descriptor bytes
// (kind 19). format_value turns a value's text into exactly `width` display
// characters; unformat_value takes display text back to plain value text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/picture_layout.h"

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

inline int picture_width(const uint8_t* p) { return PictureView(p).width(); }
inline int picture_kind(const uint8_t* p) { return PictureView(p).kind(); }
// Size in bytes of a picture descriptor: the head, then for kinds 0-4 two bytes a position.
inline size_t picture_size(const uint8_t* p) {
  return picture_kind(p) <= kPatternPicture ? pic::kHeadSize + 2u * picture_width(p) : pic::kHeadSize;
}

std::string format_value(std::string_view value_text, const uint8_t* picture,
                         const Months& months = default_months());
// `picture` may be nullptr: the string-kind reading rules apply.
std::string unformat_value(std::string_view display_text, const uint8_t* picture,
                           const Months& months = default_months());

}  // namespace tagset
