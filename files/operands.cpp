/*
 * Turns a statement operand into a whole number or a string by resolving it for reading and
 * decoding its storage by the resolved type.
 */
#include "files/operands.h"

#include <cstring>

#include "core/bytes.h"
#include "core/runtime.h"

namespace tagset::files {

int64_t operand_number(Operand id) {
  const Ref v = rt().resolve(id, Access::kRead);
  switch (v.type) {
    case Type::kByte: return v.data[0];
    case Type::kShort: return get_i16(v.data);
    case Type::kLong: return get_i32(v.data);
    case Type::kReal: {
      double d = 0;
      // Copying the bytes puts no demand on the alignment of the operand's storage.
      std::memcpy(&d, v.data, 8);
      return static_cast<int64_t>(d);
    }
    default: return 0;
  }
}

std::string operand_text(Operand id) {
  const Ref v = rt().resolve(id, Access::kRead);
  if (!v.is_string_class() || v.data == nullptr) return "";
  return std::string(reinterpret_cast<const char*>(v.data), v.size);
}

}  // namespace tagset::files
