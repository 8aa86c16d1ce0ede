#include "core/calls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/runtime.h"
#include "core/value.h"

namespace tagset {

namespace {

// How return_from and transfer_to leave the procedures between them and the frame
// (or the start-up) that takes over. Thrown and caught only in this file.
struct ProcedureReturn {};
struct ProcedureTransfer {};

std::string numbered(const char* format, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The descriptor named by `id` when `local` is the current area.
const uint8_t* descriptor_in(Area* local, Operand id, Area** owner) {
  Runtime& r = rt();
  Area* saved = r.local_area;
  r.local_area = local;
  const uint8_t* d = r.descriptor(id, owner);
  r.local_area = saved;
  return d;
}

uint32_t area_index(Area* area) {
  auto& areas = rt().bound_areas;
  auto it = std::find(areas.begin(), areas.end(), area);
  if (it != areas.end()) return static_cast<uint32_t>(it - areas.begin());
  areas.push_back(area);
  return static_cast<uint32_t>(areas.size() - 1);
}

void mark_not_passed(uint8_t* cell) { std::memset(cell, 0xFF, prog::kCellSize); }

void bind_cell(uint8_t* cell, Area* area, uint32_t offset) {
  std::memset(cell, 0, prog::kCellSize);
  put_u32(cell + prog::kCellArea, area_index(area));
  put_u32(cell + prog::kCellOffset, offset);
}

// A variable of its own holding a constant's or an intermediate's value, for a
// reference parameter to be bound to. Returns its kind.
uint8_t bind_to_copy(CallFrame& frame, uint8_t* cell, const Ref& value) {
  auto area = std::make_unique<Area>();
  area->name = "ARGUMENT";
  uint8_t kind = kStringVar;
  if (value.is_integer_class()) {
    kind = kLongVar;
    area->data.resize(4);
    area->desc = {kLongVar, 0, 0, 0};
  } else if (value.type == Type::kReal || value.type == Type::kDecimal) {
    kind = kRealVar;
    area->data.resize(8);
    area->desc = {kRealVar, 0, 0, 0};
  } else {
    const std::string text = as_text(value).substr(0, 255);
    area->data.assign(text.begin(), text.end());
    area->desc = {kStringVar, 0, 0, 0, static_cast<uint8_t>(text.size())};
  }
  Ref copy;
  copy.type = kind == kLongVar ? Type::kLong : kind == kRealVar ? Type::kReal : Type::kString;
  copy.data = area->data.data();
  copy.size = static_cast<uint16_t>(area->data.size());
  copy.desc = area->desc.data();
  copy.area = area.get();
  if (kind != kStringVar) assign(value, copy);
  bind_cell(cell, area.get(), 0);
  frame.scratch.push_back(std::move(area));
  return kind;
}

bool is_constant_kind(uint8_t kind) { return kind >= kByteConst && kind <= kPicture; }

// Binds one argument to a reference parameter (descriptor `param` of the callee).
void bind_reference(CallFrame& frame, const uint8_t* param, Operand arg, int position) {
  Runtime& r = rt();
  uint8_t* cell = frame.callee_area->at(get_off24(param + prog::kRefCell));
  const uint8_t required = param[prog::kRefRequiredKind];
  uint8_t kind = 0;
  if (is_intermediate(arg)) {
    Area* saved = r.local_area;
    r.local_area = frame.caller_area;
    Ref value = r.resolve(arg, Access::kRead);
    r.local_area = saved;
    kind = bind_to_copy(frame, cell, value);
  } else {
    Area* owner = nullptr;
    const uint8_t* d = descriptor_in(frame.caller_area, arg, &owner);
    kind = d[0];
    if (kind == kRefParam) {
      // The caller's own reference parameter: pass on what it stands for.
      const uint8_t* outer = owner->at(get_off24(d + prog::kRefCell));
      std::memcpy(cell, outer, prog::kCellSize);
      const uint32_t index = get_u32(outer + prog::kCellArea);
      if (index != 0xFFFFFFFF && index < r.bound_areas.size() && r.bound_areas[index] != nullptr)
        kind = r.bound_areas[index]->desc[get_u32(outer + prog::kCellOffset)];
    } else if (is_constant_kind(kind)) {
      Area* saved = r.local_area;
      r.local_area = frame.caller_area;
      Ref value = r.resolve(arg, Access::kRead);
      r.local_area = saved;
      kind = bind_to_copy(frame, cell, value);
    } else {
      bind_cell(cell, owner, static_cast<uint32_t>(d - owner->desc.data()));
    }
  }
  if (required != 0 && kind != required)
    fatal_error(numbered("PARAMETER %d", position), kErrExternalParameterTypeMismatch);
}

// Binds one argument to a value parameter: the argument's value, converted.
void bind_value(CallFrame& frame, Operand param, Operand arg, int position) {
  Runtime& r = rt();
  Ref source;
  if (arg != kOmitted) {
    if (!is_intermediate(arg)) {
      const uint8_t kind = descriptor_in(frame.caller_area, arg, nullptr)[0];
      if (!is_readable_kind(kind)) fatal_error(numbered("PARAMETER %d", position), kErrExternalParameterExpected);
    }
    r.local_area = frame.caller_area;
    source = r.resolve(arg, Access::kRead);
  }
  r.local_area = frame.callee_area;
  Ref target = r.resolve(param, Access::kWrite);
  if (arg != kOmitted)
    assign(source, target);
  else
    store_text(target, "");
}

void bind_arguments(CallFrame& frame, std::span<const Operand> args) {
  Runtime& r = rt();
  const uint8_t* header = frame.callee_area->desc.data();
  const int declared = header[prog::kProcParamCount];
  const int passed = static_cast<int>(args.size());
  if (passed > declared)
    fatal_error(numbered("%d DEFINED - %d PASSED", declared, passed), kErrIncorrectNumberOfParameters);
  uint8_t* flags = declared > 0 ? frame.callee_area->at(get_off24(header + prog::kProcPassedFlags)) : nullptr;
  for (int i = declared - 1; i >= 0; --i) {
    const Operand param = get_u16(header + prog::param_at(i));
    const Operand arg = i < passed ? args[i] : kOmitted;
    const uint8_t* pd = descriptor_in(frame.callee_area, param, nullptr);
    if (pd[0] == kRefParam) {
      uint8_t* cell = frame.callee_area->at(get_off24(pd + prog::kRefCell));
      std::array<uint8_t, prog::kCellSize> old;
      std::memcpy(old.data(), cell, prog::kCellSize);
      frame.saved_cells.emplace_back(cell, old);
      if (arg == kOmitted)
        mark_not_passed(cell);
      else
        bind_reference(frame, pd, arg, i + 1);
    } else {
      bind_value(frame, param, arg, i + 1);
    }
    flags[i] = arg != kOmitted ? 1 : 0;
  }
  r.local_area = frame.callee_area;
}

// The value a returning function leaves, converted to the form of its call (no
// value is 0: a string call gets "0").
void push_result(const CallFrame& f) {
  Runtime& r = rt();
  switch (f.kind) {
    case kCallLong:
      r.push_long(!f.has_value ? 0 : f.value_is_number ? f.number : f.long_value);
      break;
    case kCallReal:
      r.push_real(!f.has_value ? 0.0 : f.value_is_number ? static_cast<double>(f.number) : f.real_value);
      break;
    case kCallString:
      r.push_string(!f.has_value ? std::string("0") : f.value_is_number ? long_to_text(f.number) : f.string_value);
      break;
    default: break;
  }
}

}  // namespace

CallStack& call_stack() { return rt().layer<CallStack>(); }

void attach_program(Program& program) {
  Runtime& r = rt();
  r.program = &program;
  r.global_area = &program.global();
  r.local_area = &program.global();
  r.bound_areas = program.areas();
  r.main_entry = program.main_entry();
}

void invoke_procedure(Operand entry, uint8_t kind, std::span<const Operand> args) {
  Runtime& r = rt();
  const ProcedureInfo* info = nullptr;
  if (r.program != nullptr && is_global(entry) && static_cast<size_t>(entry - kGlobalBase) < r.global_area->desc.size() &&
      r.global_area->desc[entry - kGlobalBase] == kProcedureEntry) {
    const uint8_t* d = r.global_area->desc.data() + (entry - kGlobalBase);
    const uint8_t* record = r.global_area->at(get_off24(d + prog::kEntryRecord));
    info = r.program->by_code(get_u16(record + prog::kRecordCode));
  }
  if (info == nullptr || info->area == nullptr || info->area->desc.empty()) fatal_error("", kErrProcedureNotFound);

  auto& frames = call_stack().frames;
  CallFrame& frame = frames.emplace_back();
  frame.caller_area = r.local_area;
  frame.caller_entry = r.current_entry;
  frame.kind = kind;
  frame.callee = entry;
  frame.callee_area = info->area;
  frame.contexts = r.context_depth();
  frame.bound_mark = r.bound_areas.size();
  bind_arguments(frame, args);
  frame.longs = r.long_depth();
  frame.reals = r.real_depth();
  frame.strings = r.string_depth();
  frame.flags = r.flag_depth();
  r.current_entry = entry;

  try {
    info->code();
  } catch (const ProcedureReturn&) {
  }

  // Back in the caller: the frame is the top one again (nested calls have popped theirs).
  if (frames.empty() || frames.back().callee != entry) fatal_error("", kErrFrames);
  CallFrame done = std::move(frames.back());
  frames.pop_back();
  r.unwind_contexts_to(done.contexts);
  if (r.ui.close_screens_of) r.ui.close_screens_of(done.callee_area);
  for (auto it = done.saved_cells.rbegin(); it != done.saved_cells.rend(); ++it)
    std::memcpy(it->first, it->second.data(), prog::kCellSize);
  if (r.bound_areas.size() > done.bound_mark) r.bound_areas.resize(done.bound_mark);
  r.trim_intermediates(done.longs, done.reals, done.strings, done.flags);
  r.local_area = done.caller_area;
  r.current_entry = done.caller_entry;
  push_result(done);
}

void return_from(Operand value) {
  auto& frames = call_stack().frames;
  if (frames.empty()) {
    set_error(kErrNormalEnd);
    end_program(0);
  }
  CallFrame& f = frames.back();
  if (value != kOmitted && f.kind != kCallProcedure) {
    f.has_value = true;
    switch (f.kind) {
      case kCallLong: f.long_value = get_long(value); break;
      case kCallReal: f.real_value = get_real(value); break;
      default: f.string_value = get_text(value); break;
    }
  }
  throw ProcedureReturn{};
}

void return_from_number(int16_t value) {
  auto& frames = call_stack().frames;
  if (frames.empty()) {
    set_error(kErrNormalEnd);
    end_program(0);
  }
  CallFrame& f = frames.back();
  f.has_value = true;
  f.value_is_number = true;
  f.number = value;
  throw ProcedureReturn{};
}

void transfer_to(Operand entry) {
  Runtime& r = rt();
  r.main_entry = entry;
  Area* g = r.global_area;
  if (g != nullptr && g->desc.size() >= prog::kProgramHeaderSize && g->desc[0] == kProgramHeader)
    put_u16(g->desc.data() + prog::kMainEntry, entry);
  if (r.ui.close_all_screens) r.ui.close_all_screens();
  r.unwind_contexts();
  r.clear_intermediates();
  // The procedure that transfers lets go of its arguments.
  if (r.local_area != nullptr && !r.local_area->global && !r.local_area->desc.empty()) {
    const uint8_t* header = r.local_area->desc.data();
    if (header[0] == kProcedureHeader || header[0] == kFunctionHeader) {
      for (int i = 0; i < header[prog::kProcParamCount]; ++i) {
        const Operand param = get_u16(header + prog::param_at(i));
        if (param >= r.local_area->desc.size()) continue;
        const uint8_t* pd = r.local_area->desc.data() + param;
        if (pd[0] == kRefParam) mark_not_passed(r.local_area->at(get_off24(pd + prog::kRefCell)));
        r.local_area->at(get_off24(header + prog::kProcPassedFlags))[i] = 0;
      }
    }
  }
  call_stack().frames.clear();
  if (r.program != nullptr) r.bound_areas = r.program->areas();
  throw ProcedureTransfer{};
}

void run_main_procedure() {
  Runtime& r = rt();
  for (;;) {
    r.local_area = r.global_area;
    r.current_entry = kOmitted;
    try {
      invoke_procedure(r.main_entry);
      break;
    } catch (const ProcedureTransfer&) {
    }
  }
  set_error(kErrNormalEnd);
  end_program(0);
}

}  // namespace tagset
