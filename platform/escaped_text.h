// Text from a file made safe to put into a message for the terminal: nothing in it
// can move the cursor, change the title or colours, or turn the text around.
#pragma once
#include <string>
#include <string_view>

namespace tagset::platform {

// `text` (UTF-8, possibly broken) with every control character written out: C0 codes,
// DEL and the ESC that starts a terminal sequence as \x1b, C1 codes and the marks that
// reverse the direction of text as \u009b, and each byte that is not valid UTF-8 as
// \xff. Everything else, letters of any script included, stays as it is.
std::string escaped(std::string_view text);

}  // namespace tagset::platform
