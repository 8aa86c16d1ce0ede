// The memory the C library's allocator keeps after a program has freed it: after
// work that took much of it for a while (a print job, the libraries it loaded), the
// free pages go back to the system, so that the program is as small as before.
#pragma once

namespace tagset::platform {

void give_back_free_memory();

}  // namespace tagset::platform
