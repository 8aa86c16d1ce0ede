// The application's procedures: one declare function (its screens, reports,
// pictures and variables) and one body per procedure, each in the source named by
// what its module does (app/main_menu.cpp holds TAGSET01.PRO's MENU, and so on; the
// first comment line of each source names its module and procedures).
#pragma once

namespace tagset {
class ProcedureBuilder;
}

namespace tagset::app {

#define TAGSET_PROCEDURE(NAME)                \
  void declare_##NAME(ProcedureBuilder& b); \
  void NAME();

TAGSET_PROCEDURE(TAGSET)       // TAGSET.PRO: the main procedure
TAGSET_PROCEDURE(G_OPENFILES)  // TAGSET.PRO: shares the three data files
TAGSET_PROCEDURE(MENU)         // TAGSET01.PRO: the main menu
TAGSET_PROCEDURE(SEL_CAT)      // TAGSET02.PRO: category for mailing labels
TAGSET_PROCEDURE(CAT_LIST)     // TAGSET03.PRO: category lookup list
TAGSET_PROCEDURE(ADDR_T)       // TAGSET04.PRO: address list
TAGSET_PROCEDURE(ADDR_F)       // TAGSET05.PRO: address entry form
TAGSET_PROCEDURE(CAT_T)        // TAGSET06.PRO: category list
TAGSET_PROCEDURE(CAT_F)        // TAGSET07.PRO: category entry form
TAGSET_PROCEDURE(RET_F)        // TAGSET08.PRO: return-address form
TAGSET_PROCEDURE(RET_T)        // TAGSET09.PRO: return-address list
TAGSET_PROCEDURE(SEL_NO)       // TAGSET10.PRO: number of return-address labels
TAGSET_PROCEDURE(ONE_TIME)     // TAGSET11.PRO: one-time label lines
TAGSET_PROCEDURE(SEL_NO1)      // TAGSET12.PRO: number of one-time labels
TAGSET_PROCEDURE(PRNT_1TIM)    // TAGSET13.PRO: prints one-time labels
TAGSET_PROCEDURE(PRNT_RET)     // TAGSET14.PRO: prints return-address labels
TAGSET_PROCEDURE(INFO_MNU)     // TAGSET15.PRO: program information
TAGSET_PROCEDURE(PRNT_RGSTR)   // TAGSET16.PRO: prints the order form
TAGSET_PROCEDURE(PRNT_CAT)     // TAGSET17.PRO: prints the category list
TAGSET_PROCEDURE(RDY_PRN)      // TAGSET18.PRO: printer-ready prompt
TAGSET_PROCEDURE(PRNT_LABELS)  // PRNT_LAB.PRO: prints mailing labels
TAGSET_PROCEDURE(NO_RECS)      // NO_RECS.PRO: "no records" message
TAGSET_PROCEDURE(BEG_SCN)      // BEG_SCN.PRO: the start screen
TAGSET_PROCEDURE(START_AT)     // START_AT.PRO: where on the sheet a label job starts
TAGSET_PROCEDURE(PRN_SETUP)    // PRN_SET.PRO: PRINTER SETUP

#undef TAGSET_PROCEDURE

}  // namespace tagset::app
