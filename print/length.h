// Lengths as label templates and the TRLOFFSET setting write them, read into points
// (1/72 inch): a number with an optional unit pt, in, mm, cm or pc ("2.625in",
// "181.4", "0 pt"). A number without a unit is in points, as the templates use it.
#pragma once
#include <optional>
#include <string_view>

namespace tagset::print {

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPointsPerMm = 72.0 / 25.4;

// nullopt when `text` is not a number with one of the units (blanks around are allowed).
std::optional<double> parse_length(std::string_view text);

// A shift of everything on the page: x to the right, y down, in points.
struct Offset {
  double x = 0;
  double y = 0;
};

// Two lengths separated by blanks, each with a unit ("1.5mm -0.5mm", "0.1in 2pt"); a
// bare 0 needs none. nullopt for anything else.
std::optional<Offset> parse_offset(std::string_view text);

}  // namespace tagset::print
