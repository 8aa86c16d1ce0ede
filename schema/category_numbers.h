// Category numbers: a category is numbered 1 to 98, and a person belongs to up to six
// categories (0 in a slot is none).
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagset::schema {

inline constexpr int kLowestCategory = 1;
inline constexpr int kHighestCategory = 98;

// NAM:CAT1 to NAM:CAT6.
inline constexpr size_t kCategoriesPerPerson = 6;

// A number a category may have: what the category form and an import accept.
constexpr bool is_category_number(int64_t n) { return n >= kLowestCategory && n <= kHighestCategory; }

}  // namespace tagset::schema
