#include "core/flow.h"

#include <cstring>

#include "core/break_poll.h"
#include "core/runtime.h"

namespace tagset {

bool when(bool condition) {
  poll_break();
  return condition;
}

bool again() {
  poll_break();
  return true;
}

Selection::Selection(Operand selector) {
  selector_ = rt().resolve(selector, Access::kRead);
  if (!is_intermediate(selector)) return;
  // An intermediate's storage is the runtime's scratch: keep a copy of our own.
  if (selector_.type == Type::kString) {
    text_.assign(reinterpret_cast<const char*>(selector_.data), selector_.size);
    selector_.data = reinterpret_cast<uint8_t*>(text_.data());
  } else {
    std::memcpy(number_.data(), selector_.data, selector_.size);
    selector_.data = number_.data();
  }
}

bool Selection::decide(bool match) {
  poll_break();
  return match;
}

bool Selection::is(Operand value) { return decide(compare(selector_, rt().resolve(value, Access::kRead)) == 0); }

bool Selection::equals(int32_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  Ref v;
  v.type = Type::kLong;
  v.data = bytes;
  v.size = 4;
  return decide(compare(selector_, v) == 0);
}

bool Selection::equals(std::string_view value) {
  std::string text(value);
  Ref v;
  v.type = Type::kString;
  v.data = reinterpret_cast<uint8_t*>(text.data());
  v.size = static_cast<uint16_t>(text.size());
  return decide(compare(selector_, v) == 0);
}

CountedLoop::CountedLoop(Operand counter, double first, double limit, double step)
    : counter_(counter), first_(first), limit_(limit), step_(step) {}

bool CountedLoop::next() {
  Ref counter = rt().resolve(counter_, Access::kWrite);
  bool go = false;
  if (counter.is_integer_class()) {
    // The test is made on the sum itself, so a BYTE counter running to 255 ends
    // although 256 is stored back as 0.
    const int64_t step = static_cast<int64_t>(step_);
    const int64_t limit = static_cast<int64_t>(limit_);
    const int64_t value = started_ ? static_cast<int64_t>(as_long(counter)) + step : static_cast<int64_t>(first_);
    store_long(counter, static_cast<int32_t>(value));
    go = step > 0 ? value <= limit : value >= limit;
  } else {
    const double value = started_ ? as_real(counter) + step_ : first_;
    store_real(counter, value);
    go = step_ > 0 ? value <= limit_ : value >= limit_;
  }
  started_ = true;
  poll_break();
  return go;
}

}  // namespace tagset
