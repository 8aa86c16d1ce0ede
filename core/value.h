// Values: every type over its raw storage bytes, exactly as stored in data areas
// and record buffers, and the rules by which values are converted, compared,
// combined, cleared, centred and clipped. Nothing here ever fails: text that is
// not a number reads as 0, out-of-range numbers wrap, strings are cut or padded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tagset {

struct Area;
struct Months;

enum class Type : uint8_t {
  kByte,     // 1 byte unsigned
  kShort,    // 2 bytes signed little-endian
  kLong,     // 4 bytes signed little-endian
  kReal,     // 8 bytes IEEE double little-endian
  kDecimal,  // packed decimal: sign nibble, `digits` integer digits, `places` decimals
  kString,   // `size` bytes, blank-padded
  kGroup,    // the bytes of its fields; reads as one string of `size`
  kPicture,  // a string as wide as its picture, holding formatted text
  kEntry,    // a screen entry (text entry, menu item, display field): lives on the display
};

// A resolved operand: the type of a value and where its bytes are.
struct Ref {
  Type type = Type::kString;
  uint8_t* data = nullptr;             // storage (nullptr for kEntry)
  uint16_t size = 0;                   // bytes of storage; kEntry: its display width
  uint8_t digits = 0, places = 0;      // kDecimal
  const uint8_t* picture = nullptr;    // kPicture, and kEntry display fields: the picture descriptor
  const uint8_t* desc = nullptr;       // the descriptor (groups: their fields follow it)
  Area* area = nullptr;                // the area the descriptor belongs to

  bool is_string_class() const {
    return type == Type::kString || type == Type::kGroup || type == Type::kPicture || type == Type::kEntry;
  }
  bool is_integer_class() const { return type == Type::kByte || type == Type::kShort || type == Type::kLong; }
};

// Screen entries keep their value on the display; the screen layer supplies these.
struct EntryAccess {
  std::string (*read)(const Ref& entry) = nullptr;             // the text the entry shows
  void (*write)(const Ref& entry, const Ref& source) = nullptr;  // show `source` in the entry
};
void set_entry_access(EntryAccess access);

// The collating sequence for string comparison (256 weights), or nullptr for plain bytes.
void set_collation(const uint8_t* weights);

// The month names and AM/PM marks pictures use (nullptr: the built-in ones).
void set_months(const Months* months);
const Months& current_months();

// The text a field of `width` characters with `picture` (or none) shows for
// `source`: numbers are formatted through the picture, strings are shown as typed
// (cut or padded), and a pictured source is read back through its own picture and
// then formatted through this one. Picture variables and pictured entries store this.
std::string field_text(const Ref& source, const uint8_t* picture, uint16_t width);

// Reading a value in one of the three intermediate forms.
int32_t as_long(const Ref& v);
double as_real(const Ref& v);
std::string as_text(const Ref& v);  // numbers as their text; at most 255 characters for intermediates

// Storing into a destination by the conversion rules.
void store_long(const Ref& dst, int32_t v);
void store_real(const Ref& dst, double v);
void store_text(const Ref& dst, std::string_view text);

// The statements of the value rules.
void assign(const Ref& source, const Ref& destination);
int compare(const Ref& a, const Ref& b);  // -1, 0, 1
bool is_true(const Ref& v);
void add(const Ref& source, const Ref& destination);       // destination += source
void subtract(const Ref& source, const Ref& destination);  // destination -= source
std::string concatenate(std::string_view a, std::string_view b);  // cut to 255
void clear(const Ref& v, int mode = 0);  // 0 blank/zero, <0 lowest, >0 highest; groups field by field
std::string centre(std::string_view text, int width = -1);  // width < 0: the text's own length
std::string clip(std::string_view text);

// The conversion helpers the rules are made of (also used by pictures and keys).
std::string long_to_text(int32_t v);
std::string real_to_text(double v);                 // 14 significant digits
double text_to_real(std::string_view text);         // longest floating-point prefix
int32_t text_to_long(std::string_view text);        // cut at ".", longest signed whole prefix
int16_t long_to_short(int32_t v);                   // low 15 bits with the sign as bit 15
int16_t real_to_short(double v);
int32_t real_to_long(double v);                     // truncation toward zero, wrapping
uint8_t real_to_byte(double v);                     // low 8 bits of the truncated value
double decimal_to_real(const uint8_t* bytes, int digits, int places);
void real_to_decimal(double v, uint8_t* bytes, int digits, int places);
inline int decimal_size(int digits, int places) { return (digits + places + 2) / 2; }

}  // namespace tagset
