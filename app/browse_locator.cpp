// The browse list's name locator: typed characters find the first record whose key
// is not below them, Backspace takes one back, any other key ends the text.
#include <string>

#include "app/browse.h"
#include "core/errors.h"
#include "core/flow.h"
#include "core/memory_table.h"
#include "core/runtime.h"
#include "core/value.h"
#include "files/statements.h"
#include "screen/fields.h"
#include "screen/keys.h"
#include "screen/statements.h"

namespace tagset::app {

using namespace files;
namespace keys = tagset::keys;

namespace {

Operand num(int32_t v) { return rt().push_long(v); }
bool is_locator_char(uint16_t key) { return key >= 32 && key <= 254; }

}  // namespace


void Browse::locator_show() {
  std::string text = get_text(locator.text);
  text.resize(static_cast<size_t>(locator_length_), ' ');
  put(locator.text, text);
  let(locator.entry, locator.text);
  const int row = screen::field_row(screen) + locator.row - 1;
  const int col = screen::field_col(screen) + locator.col - 1 + locator_length_;
  screen::set_cursor(arg(0, row), arg(1, col));
}

void Browse::locator_search() {
  std::string text = get_text(locator.text);
  text.resize(static_cast<size_t>(locator_length_));
  put(locator.record, text);
  const Operand by = locator.key == kOmitted ? key : locator.key;
  SET(by, by);
  bool found = false;
  if (when(!IS_EOF(file))) {
    NEXT(file);
    found = error_code() == kErrNone;
  }
  if (when(!found)) {
    // Beyond every name: the last one.
    SET(by);
    PREVIOUS(file);
    found = error_code() == kErrNone;
  }
  if (when(!found)) return;
  // The record found is in the buffer: the list's own key is positioned on it.
  target = POINTER(file);
  SET(key, key, num(target));
  table_free(table);
  fill_from_here();
}

void Browse::locator_key(uint16_t key_read) {
  if (when(is_locator_char(key_read) || key_read == keys::kBackspace)) {
    if (key_read == keys::kBackspace) {
      if (when(locator_length_ > 0)) --locator_length_;
    } else if (when(locator_length_ < locator.width)) {
      std::string text = get_text(locator.text);
      text.resize(static_cast<size_t>(locator_length_), ' ');
      text.push_back(static_cast<char>(key_read));
      put(locator.text, text);
      ++locator_length_;
    }
    locator_show();
    std::string text = get_text(locator.text);
    text.resize(static_cast<size_t>(locator_length_));
    put(locator.record, text);
    // Searched at every key, even when more are typed ahead: the key after them may
    // be one the list field handles itself (Down, Home), which must act on the page
    // the text asked for.
    if (when(locator_length_ > 0)) locator_search();
    return;
  }
  // Any other key ends the locator.
  locator_length_ = 0;
  locator_show();
}

}  // namespace tagset::app
