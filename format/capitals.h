// Letters in capitals, for the messages the program writes in capitals ("ALSO ON FILE:
// SMITH, JOHN") and the comparisons of names that leave letter case aside.
#pragma once
#include <string>
#include <string_view>

namespace tagset {

// The letters a to z of `text` in capitals; every other byte as it is.
std::string capitals(std::string_view text);

}  // namespace tagset
