// Program: the procedure table and every procedure's areas, and the builders that
// make them. The global area starts with the program header and the table (one
// module entry followed by its procedure entries per module), then holds the
// files and global variables; each procedure's own area starts with its header.
//
//   Program program;
//   ProgramBuilder pb(program);
//   pb.module("TAGSET.PRO");
//   Operand main = pb.procedure("TAGSET", tagset_main, declare_tagset);
//   AreaBuilder& g = pb.globals();   // the files and globals follow the table
//   ...
//   pb.build();                      // runs every procedure's declare function
//
// The byte layouts of the table and of a procedure's header are in core/program_format.h.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/area.h"
#include "core/area_builder.h"
#include "core/operand.h"

namespace tagset {

using ProcedureCode = std::function<void()>;

struct ProcedureInfo {
  std::string name;
  Operand entry = kOmitted;  // its table entry in the global area
  Operand module = kOmitted;
  ProcedureCode code;
  Area* area = nullptr;      // its own descriptor and data areas
  uint8_t parameters = 0;
  bool function = false;
};

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Area& global() { return global_; }
  // The main procedure named by the program header.
  Operand main_entry() const;
  const ProcedureInfo* by_entry(Operand entry) const;
  const ProcedureInfo* by_code(uint16_t code) const;
  const ProcedureInfo* by_name(std::string_view name) const;
  const std::vector<ProcedureInfo>& procedures() const { return procedures_; }
  // The global area, then every procedure's area, in table order.
  std::vector<Area*> areas();

  // Called by the start-up once the runtime is ready, before the main procedure
  // runs: the place to install the layers' hooks.
  std::function<void()> on_start;

 private:
  friend class ProgramBuilder;
  Area global_{"GLOBAL", true, {}, {}};
  std::deque<Area> areas_;  // stable addresses
  std::vector<ProcedureInfo> procedures_;
  std::vector<std::function<void(class ProcedureBuilder&)>> declares_;
};

// Declares a procedure's own area: its parameters first, then everything else
// through the AreaBuilder calls.
class ProcedureBuilder : public AreaBuilder {
 public:
  ProcedureBuilder(Area& area, const ProcedureInfo& info);
  // The next parameter is the variable `var` of this area (a value parameter).
  Operand value_param(Operand var);
  // The next parameter is a reference parameter (kind 20) with its binding cell;
  // `required_kind` 0 accepts any argument, else only a descriptor of that kind.
  Operand ref_param(uint8_t required_kind = 0);

 private:
  void set_param(Operand id);
  uint8_t count_;
  int next_ = 0;
};

class ProgramBuilder {
 public:
  explicit ProgramBuilder(Program& program);

  // Starts a module: the procedures registered next belong to it.
  void module(std::string_view file_name);
  // Registers a procedure (function: one that returns a value) and returns the
  // operand id of its table entry. The first one registered is the main procedure.
  Operand procedure(std::string_view name, ProcedureCode code,
                    std::function<void(ProcedureBuilder&)> declare = {}, uint8_t parameters = 0);
  Operand function(std::string_view name, ProcedureCode code,
                   std::function<void(ProcedureBuilder&)> declare = {}, uint8_t parameters = 0);
  // Ends the table; the files and globals are declared through the builder returned.
  AreaBuilder& globals();
  // Runs every procedure's declare function (after the globals are declared).
  void build();

 private:
  Operand add(std::string_view name, ProcedureCode code, std::function<void(ProcedureBuilder&)> declare,
              uint8_t parameters, bool function);
  Program& program_;
  AreaBuilder global_;
  Operand module_ = kOmitted;
};

}  // namespace tagset
