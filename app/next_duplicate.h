// The duplicates key on the address list: the bar goes to the next person on file
// whom the rule of the same person takes for the marked one (the same or possibly the
// same), in the list's order after the marked one and round from the top; the bottom
// row says which it is. Pressed again, it goes on through the rest of them.
#pragma once

namespace tagset::app {

class Browse;

void next_duplicate(Browse& list);

}  // namespace tagset::app
