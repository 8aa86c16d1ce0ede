// A file's key-order position and the entry buffer it is found again from.
#include "files/key_position.h"

namespace tagset::files {

KeyControl* access_key(FileControl& fc) {
  return fc.access_order == kKeyOrder && fc.access_key >= 0 ? &fc.keys[fc.access_key] : nullptr;
}

uint32_t take_entry(FileControl& fc, KeyControl& k) {
  k.entry_record = entry_at(k, fc.node, fc.index, &k.entry_value);
  fc.position_record = k.entry_record;
  return k.entry_record;
}

void set_key_position(FileControl& fc, const Search& s) {
  fc.node = s.node;
  fc.index = s.index;
}

Found refind(FileControl& fc, KeyControl& k) {
  Search s = find_position(k, k.entry_value, k.entry_record);
  if ((fc.hold & kJustSet) && s.result == Found::kPastLast) s = find_position(k, k.entry_value, 0);
  set_key_position(fc, s);
  fc.hold &= static_cast<uint8_t>(~kKeyMoved);
  return s.result;
}

}  // namespace tagset::files
