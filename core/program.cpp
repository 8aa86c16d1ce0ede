#include "core/program.h"

#include <cstring>

#include "platform/bytes.h"
#include "core/descriptor_format.h"
#include "core/program_format.h"

namespace tagset {

// --- Program --------------------------------------------------------------------------

Operand Program::main_entry() const {
  if (global_.desc.size() < prog::kProgramHeaderSize || global_.desc[0] != kProgramHeader) return kOmitted;
  return get_u16(global_.desc.data() + prog::kMainEntry);
}

const ProcedureInfo* Program::by_entry(Operand entry) const {
  for (const auto& p : procedures_)
    if (p.entry == entry) return &p;
  return nullptr;
}

const ProcedureInfo* Program::by_code(uint16_t code) const {
  return code < procedures_.size() ? &procedures_[code] : nullptr;
}

const ProcedureInfo* Program::by_name(std::string_view name) const {
  for (const auto& p : procedures_)
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<Area*> Program::areas() {
  std::vector<Area*> all{&global_};
  for (auto& p : procedures_) all.push_back(p.area);
  return all;
}

// --- ProcedureBuilder -------------------------------------------------------------------

ProcedureBuilder::ProcedureBuilder(Area& area, const ProcedureInfo& info) : AreaBuilder(area), count_(info.parameters) {
  std::vector<uint8_t> header(prog::param_at(count_), 0xFF);
  header[0] = info.function ? kFunctionHeader : kProcedureHeader;
  put_u16(header.data() + prog::kProcEntry, info.entry);
  header[prog::kProcParamCount] = count_;
  put_off24(header.data() + prog::kProcPassedFlags, count_ == 0 ? kNoOffset24 : data(count_, 0));
  descriptor(header);
}

void ProcedureBuilder::set_param(Operand id) {
  if (next_ >= count_) return;  // more declared than registered: the extra one is an ordinary variable
  put_u16(area().desc.data() + prog::param_at(next_), id);
  ++next_;
}

Operand ProcedureBuilder::value_param(Operand var) {
  set_param(var);
  return var;
}

Operand ProcedureBuilder::ref_param(uint8_t required_kind) {
  // The binding cell: all FFh until an argument is bound.
  const uint32_t cell = data(prog::kCellSize, 0xFF);
  uint8_t d[prog::kRefParamSize] = {kRefParam, required_kind};
  put_off24(d + prog::kRefCell, cell);
  Operand id = descriptor(d);
  set_param(id);
  return id;
}

// --- ProgramBuilder -----------------------------------------------------------------------

ProgramBuilder::ProgramBuilder(Program& program) : program_(program), global_(program.global()) {
  uint8_t header[prog::kProgramHeaderSize] = {kProgramHeader, 0xFF, 0xFF, 0, 0};
  global_.descriptor(header);
}

void ProgramBuilder::module(std::string_view file_name) {
  uint8_t d[prog::kModuleSize] = {kModule, 0, 0};
  put_off24(d + prog::kModuleName, global_.data_text(padded(file_name, prog::kModuleNameSize, '\0')));
  put_u16(d + prog::kModuleUnused, kOmitted);
  module_ = global_.descriptor(d);
}

Operand ProgramBuilder::add(std::string_view name, ProcedureCode code, std::function<void(ProcedureBuilder&)> declare,
                            uint8_t parameters, bool function) {
  if (module_ == kOmitted) module(std::string(name.substr(0, 8)) + ".PRO");
  const uint16_t code_ref = static_cast<uint16_t>(program_.procedures_.size());
  uint8_t record[prog::kRecordSize] = {};
  std::memcpy(record + prog::kRecordName, name.data(), std::min<size_t>(name.size(), prog::kRecordNameSize));
  put_u16(record + prog::kRecordCode, code_ref);
  uint8_t d[prog::kEntrySize] = {kProcedureEntry};
  put_u16(d + prog::kEntryUnused, kOmitted);
  put_off24(d + prog::kEntryRecord, global_.data(record));
  put_u16(d + prog::kEntryModule, module_);
  const Operand entry = global_.descriptor(d);
  ++global_.desc_at(module_)[prog::kModuleCount];
  if (program_.main_entry() == kOmitted) put_u16(global_.desc_at(global_id(0)) + prog::kMainEntry, entry);

  Area& area = program_.areas_.emplace_back();
  area.name = std::string(name);
  program_.procedures_.push_back(
      ProcedureInfo{std::string(name), entry, module_, std::move(code), &area, parameters, function});
  program_.declares_.push_back(std::move(declare));
  return entry;
}

Operand ProgramBuilder::procedure(std::string_view name, ProcedureCode code,
                                  std::function<void(ProcedureBuilder&)> declare, uint8_t parameters) {
  return add(name, std::move(code), std::move(declare), parameters, false);
}

Operand ProgramBuilder::function(std::string_view name, ProcedureCode code,
                                 std::function<void(ProcedureBuilder&)> declare, uint8_t parameters) {
  return add(name, std::move(code), std::move(declare), parameters, true);
}

AreaBuilder& ProgramBuilder::globals() { return global_; }

void ProgramBuilder::build() {
  for (size_t i = 0; i < program_.procedures_.size(); ++i) {
    const ProcedureInfo& info = program_.procedures_[i];
    if (!info.area->desc.empty()) continue;  // already built
    ProcedureBuilder b(*info.area, info);
    if (program_.declares_[i]) program_.declares_[i](b);
  }
}

}  // namespace tagset
