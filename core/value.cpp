// Reading and storing values over their raw bytes, assignment, comparison, truth
// and the arithmetic of add and subtract.
#include "core/value.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/bytes.h"
#include "format/picture.h"

namespace tagset {

namespace {

EntryAccess g_entries;
const uint8_t* g_weights = nullptr;
const Months* g_months = nullptr;

double get_real64(const uint8_t* p) {
  return std::bit_cast<double>(static_cast<uint64_t>(get_u32(p)) | (static_cast<uint64_t>(get_u32(p + 4)) << 32));
}

void put_real64(uint8_t* p, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  put_u32(p, static_cast<uint32_t>(bits));
  put_u32(p + 4, static_cast<uint32_t>(bits >> 32));
}

// The picture through which a string-class value is read back, or nullptr.
const uint8_t* source_picture(const Ref& v) {
  return v.type == Type::kPicture || v.type == Type::kEntry ? v.picture : nullptr;
}

std::string stored_text(const Ref& v) {
  if (v.type == Type::kEntry) return g_entries.read ? g_entries.read(v) : std::string(v.size, ' ');
  if (v.data == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(v.data), v.size);
}

// The text a string-class value gives when it is read as a number.
std::string numeric_text(const Ref& v) {
  const uint8_t* pic = source_picture(v);
  std::string text = stored_text(v);
  return pic ? unformat_value(text, pic, current_months()) : text;
}

void put_bytes(const Ref& dst, std::string_view text) {
  if (dst.data == nullptr) return;
  const size_t n = std::min<size_t>(text.size(), dst.size);
  if (n != 0) std::memmove(dst.data, text.data(), n);
  std::memset(dst.data + n, ' ', dst.size - n);
}

// Hands a number to a screen entry as a value of its own type.
template <class Fill>
void write_entry(const Ref& entry, Type type, uint16_t size, Fill fill) {
  if (!g_entries.write) return;
  uint8_t bytes[8] = {};
  fill(bytes);
  Ref source;
  source.type = type;
  source.data = bytes;
  source.size = size;
  g_entries.write(entry, source);
}

// NaN sorts below every number and equal to itself, so orders stay consistent.
int sign_of(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : std::isnan(a) ? -1 : 1;
  return (a > b) - (a < b);
}
int sign_of(int32_t a, int32_t b) { return (a > b) - (a < b); }

// Compares a's bytes from `from` on with blanks (the shorter operand's padding).
int compare_with_blanks(std::string_view a, size_t from, const uint8_t* weights) {
  const uint8_t blank = weights ? weights[' '] : ' ';
  for (size_t i = from; i < a.size(); ++i) {
    const uint8_t u = static_cast<uint8_t>(a[i]);
    const uint8_t x = weights ? weights[u] : u;
    if (x != blank) return x < blank ? -1 : 1;
  }
  return 0;
}

int compare_strings(std::string_view a, std::string_view b) {
  const size_t m = std::min(a.size(), b.size());
  if (g_weights == nullptr) {
    const int c = m == 0 ? 0 : std::memcmp(a.data(), b.data(), m);  // memcmp compares unsigned bytes
    if (c != 0) return c < 0 ? -1 : 1;
  } else {
    for (size_t i = 0; i < m; ++i) {
      const uint8_t x = g_weights[static_cast<uint8_t>(a[i])], y = g_weights[static_cast<uint8_t>(b[i])];
      if (x != y) return x < y ? -1 : 1;
    }
  }
  return a.size() >= b.size() ? compare_with_blanks(a, m, g_weights) : -compare_with_blanks(b, m, g_weights);
}

}  // namespace

void set_entry_access(EntryAccess access) { g_entries = access; }
void set_collation(const uint8_t* weights) { g_weights = weights; }
void set_months(const Months* months) { g_months = months; }
const Months& current_months() { return g_months ? *g_months : default_months(); }

// --- reading -----------------------------------------------------------------------

int32_t as_long(const Ref& v) {
  switch (v.type) {
    case Type::kByte:
      return v.data[0];
    case Type::kShort:
      return get_i16(v.data);
    case Type::kLong:
      return get_i32(v.data);
    case Type::kReal:
      return real_to_long(get_real64(v.data));
    case Type::kDecimal:
      return real_to_long(decimal_to_real(v.data, v.digits, v.places));
    default:
      return text_to_long(numeric_text(v));
  }
}

double as_real(const Ref& v) {
  switch (v.type) {
    case Type::kByte:
    case Type::kShort:
    case Type::kLong:
      return as_long(v);
    case Type::kReal:
      return get_real64(v.data);
    case Type::kDecimal:
      return decimal_to_real(v.data, v.digits, v.places);
    default:
      return text_to_real(numeric_text(v));
  }
}

std::string as_text(const Ref& v) {
  switch (v.type) {
    case Type::kByte:
    case Type::kShort:
    case Type::kLong:
      return long_to_text(as_long(v));
    case Type::kReal:
    case Type::kDecimal:
      return real_to_text(as_real(v));
    default:
      return stored_text(v);
  }
}

// The SHORT a value converts to: the sum of add and subtract into SHORT and BYTE.
static int16_t as_short(const Ref& v) {
  switch (v.type) {
    case Type::kByte:
      return v.data[0];
    case Type::kShort:
      return get_i16(v.data);
    case Type::kReal:
    case Type::kDecimal:
      return real_to_short(as_real(v));
    default:
      return long_to_short(as_long(v));
  }
}

std::string field_text(const Ref& source, const uint8_t* picture, uint16_t width) {
  std::string text;
  if (picture == nullptr || source.type == Type::kString || source.type == Type::kGroup) {
    text = as_text(source);  // strings are shown as typed
  } else if (source.is_string_class()) {
    const uint8_t* from = source_picture(source);
    text = from ? format_value(unformat_value(stored_text(source), from, current_months()), picture, current_months())
                : stored_text(source);
  } else {
    text = format_value(as_text(source), picture, current_months());
  }
  return padded(text, width);
}

// --- storing -----------------------------------------------------------------------

void store_long(const Ref& dst, int32_t v) {
  switch (dst.type) {
    case Type::kByte:
      dst.data[0] = static_cast<uint8_t>(v);
      return;
    case Type::kShort:
      put_u16(dst.data, static_cast<uint16_t>(long_to_short(v)));
      return;
    case Type::kLong:
      put_u32(dst.data, static_cast<uint32_t>(v));
      return;
    case Type::kReal:
      put_real64(dst.data, v);
      return;
    case Type::kDecimal:
      real_to_decimal(v, dst.data, dst.digits, dst.places);
      return;
    case Type::kString:
    case Type::kGroup:
      put_bytes(dst, long_to_text(v));
      return;
    case Type::kPicture:
      put_bytes(dst, format_value(long_to_text(v), dst.picture, current_months()));
      return;
    case Type::kEntry:
      write_entry(dst, Type::kLong, 4, [v](uint8_t* b) { put_u32(b, static_cast<uint32_t>(v)); });
      return;
  }
}

void store_real(const Ref& dst, double v) {
  switch (dst.type) {
    case Type::kByte:
      dst.data[0] = real_to_byte(v);
      return;
    case Type::kShort:
      put_u16(dst.data, static_cast<uint16_t>(real_to_short(v)));
      return;
    case Type::kLong:
      put_u32(dst.data, static_cast<uint32_t>(real_to_long(v)));
      return;
    case Type::kReal:
      put_real64(dst.data, v);
      return;
    case Type::kDecimal:
      real_to_decimal(v, dst.data, dst.digits, dst.places);
      return;
    case Type::kString:
    case Type::kGroup:
      put_bytes(dst, real_to_text(v));
      return;
    case Type::kPicture:
      put_bytes(dst, format_value(real_to_text(v), dst.picture, current_months()));
      return;
    case Type::kEntry:
      write_entry(dst, Type::kReal, 8, [v](uint8_t* b) { put_real64(b, v); });
      return;
  }
}

void store_text(const Ref& dst, std::string_view text) {
  switch (dst.type) {
    case Type::kByte:
    case Type::kShort:
    case Type::kLong:
      store_long(dst, text_to_long(text));
      return;
    case Type::kReal:
    case Type::kDecimal:
      store_real(dst, text_to_real(text));
      return;
    case Type::kString:
    case Type::kGroup:
    case Type::kPicture:
      put_bytes(dst, text);
      return;  // a picture stores text as typed
    case Type::kEntry:
      if (g_entries.write) {
        std::string copy(text.substr(0, UINT16_MAX));
        Ref source;
        source.data = reinterpret_cast<uint8_t*>(copy.data());
        source.size = static_cast<uint16_t>(copy.size());
        g_entries.write(dst, source);
      }
      return;
  }
}

// --- statements --------------------------------------------------------------------

void assign(const Ref& source, const Ref& destination) {
  if (destination.type == Type::kEntry) {
    if (g_entries.write) g_entries.write(destination, source);
    return;
  }
  if (source.is_integer_class()) return store_long(destination, as_long(source));
  if (!source.is_string_class()) return store_real(destination, as_real(source));
  if (destination.type == Type::kPicture)
    return put_bytes(destination, field_text(source, destination.picture, destination.size));
  store_text(destination, destination.is_string_class() ? stored_text(source) : numeric_text(source));
}

int compare(const Ref& a, const Ref& b) {
  const bool a_text = a.is_string_class(), b_text = b.is_string_class();
  if (a_text && b_text) {
    // Entries live on the display and are read into a copy; other strings are compared in place.
    std::string a_copy, b_copy;
    auto view = [](const Ref& v, std::string& copy) {
      if (v.type != Type::kEntry && v.data != nullptr)
        return std::string_view(reinterpret_cast<const char*>(v.data), v.size);
      copy = stored_text(v);
      return std::string_view(copy);
    };
    return compare_strings(view(a, a_copy), view(b, b_copy));
  }
  // Integers meet integers as signed 32-bit numbers (which also orders SHORT and BYTE
  // pairs as 16-bit ones); every other mix, strings against numbers included, as reals.
  if (a.is_integer_class() && b.is_integer_class()) return sign_of(as_long(a), as_long(b));
  return sign_of(as_real(a), as_real(b));
}

bool is_true(const Ref& v) {
  if (v.is_string_class()) return stored_text(v).find_first_not_of(' ') != std::string::npos;
  if (v.is_integer_class()) return as_long(v) != 0;
  return as_real(v) != 0;
}

static void add_signed(const Ref& source, const Ref& destination, int sign) {
  switch (destination.type) {
    case Type::kLong: {
      const uint32_t s = static_cast<uint32_t>(as_long(source));
      const uint32_t d = static_cast<uint32_t>(as_long(destination));
      store_long(destination, static_cast<int32_t>(sign > 0 ? d + s : d - s));
      return;
    }
    case Type::kShort:
    case Type::kByte: {
      const uint16_t s = static_cast<uint16_t>(as_short(source));
      const uint16_t d = static_cast<uint16_t>(as_short(destination));
      const int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(sign > 0 ? d + s : d - s));
      store_long(destination, sum);
      return;
    }
    default: {
      const double s = as_real(source), d = as_real(destination);
      store_real(destination, sign > 0 ? d + s : d - s);
      return;
    }
  }
}

void add(const Ref& source, const Ref& destination) { add_signed(source, destination, 1); }
void subtract(const Ref& source, const Ref& destination) { add_signed(source, destination, -1); }

}  // namespace tagset
