// Shorthands: reading and storing values named by operand id.
#include "core/runtime.h"

namespace tagset {

int32_t get_long(Operand id) { return as_long(rt().resolve(id, Access::kRead)); }
double get_real(Operand id) { return as_real(rt().resolve(id, Access::kRead)); }
std::string get_text(Operand id) { return as_text(rt().resolve(id, Access::kRead)); }
void put(Operand dst, int32_t v) { store_long(rt().resolve(dst, Access::kWrite), v); }
void put_real(Operand dst, double v) { store_real(rt().resolve(dst, Access::kWrite), v); }
void put(Operand dst, std::string_view text) { store_text(rt().resolve(dst, Access::kWrite), text); }
void let(Operand dst, Operand src) {
  Ref s = rt().resolve(src, Access::kRead);
  assign(s, rt().resolve(dst, Access::kWrite));
}
void clear(Operand id, int mode) { clear(rt().resolve(id, Access::kWrite), mode); }
bool truth(Operand id) { return is_true(rt().resolve(id, Access::kRead)); }
int compare(Operand a, Operand b) {
  Ref ra = rt().resolve(a, Access::kRead);
  return compare(ra, rt().resolve(b, Access::kRead));
}

}  // namespace tagset
