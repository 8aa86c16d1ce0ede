#include "core/runtime.h"

#include <cstring>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/options.h"
#include "core/program_end.h"
#include "core/program_format.h"
#include "format/picture.h"

namespace tagset {

namespace {
Runtime* g_active = nullptr;
constexpr size_t kScratchKeep = 64;  // consumed intermediates kept alive for the statement using them
constexpr size_t kStringMax = 255;
}  // namespace

Runtime& rt() { return *g_active; }
bool has_runtime() { return g_active != nullptr; }

RuntimeScope::RuntimeScope(Runtime& r) : previous_(g_active) { g_active = &r; }
RuntimeScope::~RuntimeScope() { g_active = previous_; }

namespace {
uint64_t g_runtimes_made = 0;
}  // namespace

Runtime::Runtime(platform::Platform platform) : platform_(platform), serial_(++g_runtimes_made) {
  options = builtin_options();
}
Runtime::~Runtime() {
  if (options_applied) {
    set_collation(nullptr);
    set_months(nullptr);
  }
}

// --- module context -----------------------------------------------------------------

void Runtime::push_context(Area* area) {
  contexts_.emplace_back(global_area, local_area);
  local_area = area;
}

void Runtime::pop_context() {
  if (contexts_.empty()) fatal_error("", kErrNoContext);
  local_area = contexts_.back().second;
  contexts_.pop_back();
}

void Runtime::unwind_contexts_to(size_t depth) {
  if (contexts_.size() <= depth) return;
  local_area = contexts_[depth].second;
  contexts_.resize(depth);
}

void Runtime::unwind_contexts() {
  if (!contexts_.empty()) local_area = contexts_.front().second;
  contexts_.clear();
}

// --- operand resolution -------------------------------------------------------------

const uint8_t* Runtime::descriptor(Operand id, Area** area) {
  Area* a = nullptr;
  uint32_t offset = 0;
  if (is_global(id)) {
    a = global_area;
    offset = id - kGlobalBase;
  } else if (id < kGlobalBase) {
    a = local_area;
    offset = id;
  }
  if (a == nullptr || offset >= a->desc.size()) fatal_error("", kErrMissingOperand);
  if (area) *area = a;
  return a->desc.data() + offset;
}

namespace {

// Resolves a descriptor id found inside another descriptor of `owner`.
const uint8_t* inner_descriptor(Runtime& r, Area* owner, Operand id, Area** area) {
  if (id < kGlobalBase && owner != nullptr) {
    if (id >= owner->desc.size()) fatal_error("", kErrMissingOperand);
    if (area) *area = owner;
    return owner->desc.data() + id;
  }
  return r.descriptor(id, area);
}

Ref variable_ref(Type type, Area* a, const uint8_t* d, uint16_t size) {
  Ref ref;
  ref.type = type;
  ref.data = a->at(get_off24(d + 1));
  ref.size = size;
  ref.desc = d;
  ref.area = a;
  return ref;
}

Ref constant_ref(Type type, Area* a, const uint8_t* d, const uint8_t* bytes, uint16_t size) {
  Ref ref;
  ref.type = type;
  ref.data = const_cast<uint8_t*>(bytes);  // constants are only ever read
  ref.size = size;
  ref.desc = d;
  ref.area = a;
  return ref;
}

}  // namespace

Ref Runtime::resolve(Operand id, Access access) {
  switch (id) {
    case kOmitted: fatal_error("", kErrMissingOperand);
    case kLongResult: return scratch_long(pop_long());
    case kRealResult: return scratch_real(pop_real());
    case kStringResult: return scratch_string(pop_string());
    default: break;
  }
  Area* a = nullptr;
  const uint8_t* d = descriptor(id, &a);
  const uint8_t kind = d[0];
  if (access == Access::kRead && !is_readable_kind(kind)) fatal_error("", kErrReadOperand);
  if (access == Access::kWrite && !is_writable_kind(kind)) fatal_error("", kErrWriteOperand);

  switch (kind) {
    case kByteConst: return constant_ref(Type::kByte, a, d, d + 1, 1);
    case kShortConst: return constant_ref(Type::kShort, a, d, d + 1, 2);
    case kLongConst: return constant_ref(Type::kLong, a, d, d + 1, 4);
    case kRealConst:
    case kRealConst2: return constant_ref(Type::kReal, a, d, d + 1, 8);
    case kStringConst: return constant_ref(Type::kString, a, d, d + 2, d[1]);
    case kPicture: return constant_ref(Type::kString, a, d, d, 0);
    case kRefParam: {
      // The binding cell: area index (FFFFFFFFh when not passed), descriptor offset.
      const uint8_t* cell = a->at(get_off24(d + prog::kRefCell));
      const uint32_t area_index = get_u32(cell + prog::kCellArea);
      if (area_index == 0xFFFFFFFF) fatal_error("", kErrExternalParameterNotPassed);
      Area* bound = area_index < bound_areas.size() ? bound_areas[area_index] : nullptr;
      if (bound == nullptr) fatal_error("", kErrMissingOperand);
      const uint32_t offset = get_u32(cell + prog::kCellOffset);
      Operand inner = bound->global ? global_id(offset) : static_cast<Operand>(offset);
      push_context(bound);
      Ref ref = resolve(inner, access);
      pop_context();
      return ref;
    }
    case kGroup:
    case kRowGroup: return variable_ref(Type::kGroup, a, d, get_u16(d + (kind == kGroup ? 4 : 7)));
    case kMemoryTable: return variable_ref(Type::kGroup, a, d, get_u16(d + 4));
    case kByteVar:
    case kRowByte:
    case kSectionByte: return variable_ref(Type::kByte, a, d, 1);
    case kShortVar:
    case kRowShort: return variable_ref(Type::kShort, a, d, 2);
    case kLongVar:
    case kRowLong: return variable_ref(Type::kLong, a, d, 4);
    case kRealVar:
    case kRowReal: return variable_ref(Type::kReal, a, d, 8);
    case kDecimalVar:
    case kRowDecimal: {
      const uint8_t* dp = d + (kind == kDecimalVar ? 4 : 7);
      Ref ref = variable_ref(Type::kDecimal, a, d, static_cast<uint16_t>(decimal_size(dp[0], dp[1])));
      ref.digits = dp[0];
      ref.places = dp[1];
      return ref;
    }
    case kStringVar: return variable_ref(Type::kString, a, d, d[4]);
    case kRowString: return variable_ref(Type::kString, a, d, d[7]);
    case kSectionString: return variable_ref(Type::kString, a, d, d[6]);
    case kPictureVar:
    case kRowPicture:
    case kSectionPicture: {
      const size_t at = kind == kPictureVar ? 4 : kind == kRowPicture ? 7 : 6;
      const uint8_t* pic = inner_descriptor(*this, a, get_u16(d + at), nullptr);
      Ref ref = variable_ref(Type::kPicture, a, d, picture_width(pic));
      ref.picture = pic;
      return ref;
    }
    case kMenuItem:
    case kTextEntry:
    case kDisplayField: {
      // Screen entries: the value's length, or the picture that gives it.
      Ref ref;
      ref.type = Type::kEntry;
      ref.desc = d;
      ref.area = a;
      if (kind == kMenuItem) ref.size = d[kItemLength];
      if (kind == kTextEntry) ref.size = d[kTextLength];
      if (kind == kDisplayField) {
        ref.picture = inner_descriptor(*this, a, get_u16(d + kDispPicture), nullptr);
        ref.size = static_cast<uint16_t>(picture_width(ref.picture));
      }
      return ref;
    }
    default: fatal_error("", access == Access::kWrite ? kErrWriteOperand : kErrReadOperand);
  }
}

// --- intermediates --------------------------------------------------------------------

Operand Runtime::push_long(int32_t v) {
  longs_.push_back(v);
  return kLongResult;
}
Operand Runtime::push_real(double v) {
  reals_.push_back(v);
  return kRealResult;
}
Operand Runtime::push_string(std::string_view v) {
  strings_.emplace_back(v.substr(0, kStringMax));
  return kStringResult;
}
void Runtime::push_flag(bool v) { flags_.push_back(v); }

int32_t Runtime::pop_long() {
  if (longs_.empty()) fatal_error("", kErrNoLong);
  int32_t v = longs_.back();
  longs_.pop_back();
  return v;
}
double Runtime::pop_real() {
  if (reals_.empty()) fatal_error("", kErrNoReal);
  double v = reals_.back();
  reals_.pop_back();
  return v;
}
std::string Runtime::pop_string() {
  if (strings_.empty()) fatal_error("", kErrNoString);
  std::string v = std::move(strings_.back());
  strings_.pop_back();
  return v;
}
bool Runtime::pop_flag() {
  if (flags_.empty()) fatal_error("", kErrNoFlag);
  bool v = flags_.back();
  flags_.pop_back();
  return v;
}

void Runtime::clear_intermediates() {
  longs_.clear();
  reals_.clear();
  strings_.clear();
  flags_.clear();
}

void Runtime::trim_intermediates(size_t longs, size_t reals, size_t strings, size_t flags) {
  if (longs_.size() > longs) longs_.resize(longs);
  if (reals_.size() > reals) reals_.resize(reals);
  if (strings_.size() > strings) strings_.resize(strings);
  if (flags_.size() > flags) flags_.resize(flags);
}

Ref Runtime::scratch_long(int32_t v) {
  if (scratch_numbers_.size() >= kScratchKeep) scratch_numbers_.pop_front();
  auto& slot = scratch_numbers_.emplace_back();
  put_u32(slot.data(), static_cast<uint32_t>(v));
  Ref ref;
  ref.type = Type::kLong;
  ref.data = slot.data();
  ref.size = 4;
  return ref;
}

Ref Runtime::scratch_real(double v) {
  if (scratch_numbers_.size() >= kScratchKeep) scratch_numbers_.pop_front();
  auto& slot = scratch_numbers_.emplace_back();
  std::memcpy(slot.data(), &v, 8);
  Ref ref;
  ref.type = Type::kReal;
  ref.data = slot.data();
  ref.size = 8;
  return ref;
}

Ref Runtime::scratch_string(std::string v) {
  if (scratch_strings_.size() >= kScratchKeep) scratch_strings_.pop_front();
  auto& slot = scratch_strings_.emplace_back(std::move(v));
  Ref ref;
  ref.type = Type::kString;
  ref.data = reinterpret_cast<uint8_t*>(slot.data());
  ref.size = static_cast<uint16_t>(slot.size());
  return ref;
}

// --- exit steps -------------------------------------------------------------------------

void Runtime::add_exit_step(std::function<void()> step) { exit_steps_.push_back(std::move(step)); }

void Runtime::add_release_step(std::function<void(bool)> step) { release_steps_.push_back(std::move(step)); }

void Runtime::release_before_waiting(bool ending) {
  for (auto& step : release_steps_) step(ending);
}

void Runtime::add_key_wait_step(std::function<void()> step) { key_wait_steps_.push_back(std::move(step)); }

void Runtime::before_key_wait() {
  for (auto& step : key_wait_steps_) step();
}

void Runtime::run_exit_steps() {
  exit_steps_done_ = true;
  // A step may end the program again (fatal_error while closing a file): that
  // re-enters here, runs the steps still pending and unwinds back into this loop,
  // which goes on with whatever is left.
  while (exit_steps_run_ < exit_steps_.size()) {
    auto& step = exit_steps_[exit_steps_.size() - 1 - exit_steps_run_++];
    try {
      step();
    } catch (const ProgramEnd& end) {
      exit_override_ = end.exit_code;
    }
  }
}

}  // namespace tagset
