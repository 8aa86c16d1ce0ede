// The file statements: what procedures call to open, position, read, hold, add,
// change and delete records of keyed files, and to rebuild their keys. Each takes
// operand ids of files, keys and values. Expected failures set the error code
// (error_code()); damage and declaration faults end in fatal_error.
#pragma once
#include <cstdint>

#include "core/operand.h"

namespace tagset::files {

void SHARE(Operand file);         // opens shared: 0, 51, 2, 46, 67 (open, read-only), DOS errors
// Opens shared for reading in record order, without the key files (one that is
// missing or damaged is no error); the file cannot be changed so (46). As SHARE else.
void SHARE_RECORDS(Operand file);
void CREATE(Operand file);        // creates the data and key files, then opens alone
void CLOSE(Operand file);         // 37 when not open
void BUILD(Operand file_or_key);  // 40 when duplicates were reported in the .BLD file

// SET(file) / SET(file, n) / SET(file, key) / SET(key) / SET(key, key [, n]) / SET(key, n)
void SET(Operand a, Operand b = kOmitted, Operand c = kOmitted);
void NEXT(Operand file);
void PREVIOUS(Operand file);
void SKIP(Operand file, Operand count);
bool IS_EOF(Operand file);
bool IS_BOF(Operand file);
int32_t POINTER(Operand file_or_key);

// GET(file, n) / GET(file, key) / GET(key, n)
void GET(Operand a, Operand b);
void HOLD(Operand file, Operand seconds = kOmitted);
void RELEASE(Operand file);
void ADD(Operand file);
void PUT(Operand file);
void DELETE(Operand file);
// 1 when the record buffer would duplicate an entry of a key that allows none;
// also left as a long intermediate.
int32_t DUPLICATE(Operand key_or_file);
// Seconds after which a hold or header mark left by a station is taken as abandoned.
void STALE_TIMEOUT(Operand seconds);

// Transactions: the ADD, PUT and DELETE statements on `file` between START_TRANSACTION
// and COMMIT are one change, in the files whole or not at all. A shared file stays
// locked from START_TRANSACTION to COMMIT or ROLLBACK (other stations wait); nothing
// of the transaction reaches the files before COMMIT. ROLLBACK drops it, as do CLOSE
// and the end of the program. START_TRANSACTION gives 37 for a closed file and 59
// while one is under way.
void START_TRANSACTION(Operand file);
void COMMIT(Operand file);
void ROLLBACK(Operand file);

}  // namespace tagset::files
