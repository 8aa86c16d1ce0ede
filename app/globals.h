// The application's global data: the three files with their record buffers, the
// variables that carry choices from one procedure to the next, and the operand ids
// of the procedure table entries.
#pragma once
#include <cstdint>

#include "core/operand.h"
#include "schema/app_files.h"

namespace tagset {
class AreaBuilder;
}

namespace tagset::app {

struct Procedures {
  Operand TAGSET, G_OPENFILES, MENU, SEL_CAT, CAT_LIST, ADDR_T, ADDR_F, CAT_T, CAT_F, RET_F, RET_T, SEL_NO,
      ONE_TIME, SEL_NO1, PRNT_1TIM, PRNT_RET, INFO_MNU, PRNT_RGSTR, PRNT_CAT, RDY_PRN, PRNT_LABELS, NO_RECS,
      BEG_SCN, START_AT, PRN_SETUP;
};

// The action codes G.action carries from a menu or list into a form or list, and
// back out: a form leaves kNoAction when it wrote or deleted its record, a lookup
// list when a record was chosen. An entry form's mode holds one of the first three.
enum Action : int16_t {
  kNoAction = 0,
  kAddAction = 1,
  kChangeAction = 2,
  kDeleteAction = 3,
  kLookupAction = 4,      // a list opened for choosing a record
  kAddWrittenAction = 5,  // an add of a record already written: shown as an add, saved as a change
};
inline constexpr int kFormActions = kDeleteAction;  // an entry form's modes: the codes 1 .. 3

struct Globals {
  Procedures proc;
  schema::NamesFile names;
  schema::ReturnsFile returns;
  schema::CategoryFile categories;
  Operand action;        // SHORT: an Action code
  Operand message;       // STRING 35: the entry forms' message line
  Operand page;          // SHORT: every report's page variable
  Operand line;          // SHORT: every report's line variable
  Operand selection;     // GROUP: the label selection, emptied when SEL_CAT starts
  Operand category;      //   SHORT: the category whose members get mailing labels
  Operand label_count;   //   SHORT: how many labels (held whole: 0 to 999)
  Operand one_time[5];   //   STRING 30 each: the lines of a one-time label
  Operand start_label;   // SHORT: the sheet cell a label job starts at (START AT LABEL; 0: cancelled)
};

// START AT LABEL's answer when the user asked for PRINTER SETUP instead.
inline constexpr int kStartAtSetup = -1;

extern Globals G;

// Declares the files and globals in the global area.
void declare_globals(AreaBuilder& g);

}  // namespace tagset::app
