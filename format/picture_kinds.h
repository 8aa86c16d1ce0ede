// The formatting and reading-back routines of each picture kind, dispatched by
// format_value and unformat_value. `text` is already prepared (format) or cut to
// the picture's width (read back).
#pragma once
#include <string>
#include <string_view>

#include "format/picture.h"
#include "format/picture_layout.h"

namespace tagset {

std::string format_numeric(std::string_view text, const PictureView& pic);
std::string format_scientific(std::string_view text, const PictureView& pic);
std::string format_date(std::string_view text, const PictureView& pic, const Months& months);
std::string format_time(std::string_view text, const PictureView& pic, const Months& months);
std::string format_pattern(std::string_view text, const PictureView& pic);

std::string unformat_numeric(std::string_view text, const PictureView& pic);  // also scientific
std::string unformat_date(std::string_view text, const PictureView& pic, const Months& months);
std::string unformat_time(std::string_view text, const PictureView& pic, const Months& months);
std::string unformat_pattern(std::string_view text, const PictureView& pic);
std::string unformat_plain(std::string_view text);  // string kind, or no picture

}  // namespace tagset
