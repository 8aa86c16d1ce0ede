#include "app/assemble_program.h"

#include "app/globals.h"
#include "app/procedures.h"
#include "core/program.h"

namespace tagset::app {

void build_program(Program& program) {
  ProgramBuilder pb(program);
  Procedures& p = G.proc;
  // The procedure table, in the order of the modules.
  pb.module("TAGSET.PRO");
  p.TAGSET = pb.procedure("TAGSET", TAGSET, declare_TAGSET);
  p.G_OPENFILES = pb.procedure("G_OPENFILES", G_OPENFILES, declare_G_OPENFILES);
  struct Entry {
    const char* module;
    const char* name;
    void (*code)();
    void (*declare)(ProcedureBuilder&);
    Operand* id;
  };
  const Entry table[] = {
      {"TAGSET01.PRO", "MENU", MENU, declare_MENU, &p.MENU},
      {"TAGSET02.PRO", "SEL_CAT", SEL_CAT, declare_SEL_CAT, &p.SEL_CAT},
      {"TAGSET03.PRO", "CAT_LIST", CAT_LIST, declare_CAT_LIST, &p.CAT_LIST},
      {"TAGSET04.PRO", "ADDR_T", ADDR_T, declare_ADDR_T, &p.ADDR_T},
      {"TAGSET05.PRO", "ADDR_F", ADDR_F, declare_ADDR_F, &p.ADDR_F},
      {"TAGSET06.PRO", "CAT_T", CAT_T, declare_CAT_T, &p.CAT_T},
      {"TAGSET07.PRO", "CAT_F", CAT_F, declare_CAT_F, &p.CAT_F},
      {"TAGSET08.PRO", "RET_F", RET_F, declare_RET_F, &p.RET_F},
      {"TAGSET09.PRO", "RET_T", RET_T, declare_RET_T, &p.RET_T},
      {"TAGSET10.PRO", "SEL_NO", SEL_NO, declare_SEL_NO, &p.SEL_NO},
      {"TAGSET11.PRO", "ONE_TIME", ONE_TIME, declare_ONE_TIME, &p.ONE_TIME},
      {"TAGSET12.PRO", "SEL_NO1", SEL_NO1, declare_SEL_NO1, &p.SEL_NO1},
      {"TAGSET13.PRO", "PRNT_1TIM", PRNT_1TIM, declare_PRNT_1TIM, &p.PRNT_1TIM},
      {"TAGSET14.PRO", "PRNT_RET", PRNT_RET, declare_PRNT_RET, &p.PRNT_RET},
      {"TAGSET15.PRO", "INFO_MNU", INFO_MNU, declare_INFO_MNU, &p.INFO_MNU},
      {"TAGSET16.PRO", "PRNT_RGSTR", PRNT_RGSTR, declare_PRNT_RGSTR, &p.PRNT_RGSTR},
      {"TAGSET17.PRO", "PRNT_CAT", PRNT_CAT, declare_PRNT_CAT, &p.PRNT_CAT},
      {"TAGSET18.PRO", "RDY_PRN", RDY_PRN, declare_RDY_PRN, &p.RDY_PRN},
      {"PRNT_LAB.PRO", "PRNT_LABELS", PRNT_LABELS, declare_PRNT_LABELS, &p.PRNT_LABELS},
      {"NO_RECS.PRO", "NO_RECS", NO_RECS, declare_NO_RECS, &p.NO_RECS},
      {"BEG_SCN.PRO", "BEG_SCN", BEG_SCN, declare_BEG_SCN, &p.BEG_SCN},
      {"START_AT.PRO", "START_AT", START_AT, declare_START_AT, &p.START_AT},
      {"PRN_SET.PRO", "PRN_SETUP", PRN_SETUP, declare_PRN_SETUP, &p.PRN_SETUP},
  };
  for (const Entry& e : table) {
    pb.module(e.module);
    *e.id = pb.procedure(e.name, e.code, e.declare);
  }
  declare_globals(pb.globals());
  pb.build();
}

}  // namespace tagset::app
