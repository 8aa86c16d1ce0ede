// A file's key-order position (the node and index of FileControl) and the entry
// buffer it is found again from: shared by SET, SKIP, NEXT and PREVIOUS.
#pragma once
#include <cstdint>

#include "files/file_control.h"
#include "files/internal.h"

namespace tagset::files {

// The key the last SET walks the file by; none in record order.
KeyControl* access_key(FileControl& fc);
// Keeps the entry at the key-order position in the key's entry buffer; its record.
uint32_t take_entry(FileControl& fc, KeyControl& k);
void set_key_position(FileControl& fc, const Search& s);
// Re-finds a key-order position from the entry buffer. Returns the search result.
Found refind(FileControl& fc, KeyControl& k);

}  // namespace tagset::files
