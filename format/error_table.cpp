/*
 * Maps a numeric error code to its fixed text by using the code as an array index. A compile-time
 * check proves that index and stored code agree for each entry, so the lookup needs no search,
 * just one upper bound. The table is constant data, so lookups share no changing state and need no
 * set-up call.
 */
#include "format/error_table.h"

#include <cstddef>
#include <iterator>

namespace tagset {

namespace {

// Pairs a text with its code. The lookup does not read the code; it is there so that in_code_order
// can compare it with the entry's position.
struct Message {
  ErrorCode code;
  // Returned exactly as stored, so the leading blank in the text for kErrHasCompileErrors reaches
  // the caller.
  std::string_view text;
};

// In code order: each entry's code is its index.
constexpr Message kMessages[] = {
    {kErrNone, ""},
    {kErrInvalidFunctionNumber, "INVALID FUNCTION NUMBER"},
    {kErrFileNotFound, "FILE NOT FOUND"},
    {kErrPathNotFound, "PATH NOT FOUND"},
    {kErrTooManyOpenFiles, "TOO MANY OPEN FILES"},
    {kErrAccessDenied, "ACCESS DENIED"},
    {kErrInvalidHandle, "INVALID HANDLE"},
    {kErrMemoryCorrupted, "MEMORY CORRUPTED"},
    {kErrInsufficientMemory, "INSUFFICIENT MEMORY"},
    {kErrInvalidMemoryBlockAddress, "INVALID MEMORY BLOCK ADDRESS"},
    {kErrInvalidEnvironment, "INVALID ENVIRONMENT"},
    {kErrInvalidFormat, "INVALID FORMAT"},
    {kErrInvalidAccessCode, "INVALID ACCESS CODE"},
    {kErrInvalidData, "INVALID DATA"},
    {kErrUnknownDosError, "UNKNOWN DOS ERROR"},
    {kErrInvalidDrive, "INVALID DRIVE"},
    {kErrCantDeleteCurrentDirectory, "CAN'T DELETE CURRENT DIRECTORY"},
    {kErrNotSameDevice, "NOT SAME DEVICE"},
    {kErrNoMoreFiles, "NO MORE FILES"},
    {kErrModuleNotFound, "MODULE NOT FOUND"},
    {kErrProcedureNotFound, "PROCEDURE OR FUNCTION NOT FOUND"},
    {kErrSubscriptOutOfRange, "SUBSCRIPT OUT OF RANGE"},
    {kErrIncorrectNumberOfParameters, "INCORRECT NUMBER OF PARAMETERS"},
    {kErrDefinedAsFunction, "DEFINED AS FUNCTION IN BINARY MODULE"},
    {kErrDefinedAsProcedure, "DEFINED AS PROCEDURE IN BINARY MODULE"},
    {kErrExternalParameterNotPassed, "EXTERNAL PARAMETER NOT PASSED"},
    {kErrFloatingPoint, "FLOATING POINT EXCEPTION ERROR"},
    {kErrDataFileDoesNotMatchProgram, "DATA FILE DOES NOT MATCH PROGRAM"},
    {ErrorCode{28}, ""},
    {kErrReturnLocationOverlaid, "RETURN LOCATION WOULD BE OVERLAID"},
    {kErrEntryNotFound, "ENTRY NOT FOUND"},
    {kErrEntryNotAvailable, "ENTRY NOT AVAILABLE"},
    {kErrFileAlreadyLocked, "FILE IS ALREADY LOCKED"},
    {kErrRecordNotAvailable, "RECORD NOT AVAILABLE"},
    {kErrEndOfFile, "END OF FILE"},
    {kErrRecordNotFound, "RECORD NOT FOUND"},
    {kErrInvalidDataFile, "INVALID DATA FILE"},
    {kErrFileNotOpen, "FILE NOT OPEN"},
    {kErrInvalidKeyFile, "INVALID KEY FILE"},
    {kErrTooManyKeys, "TOO MANY KEYS"},
    {kErrDuplicateKey, "CREATES DUPLICATE KEY"},
    {kErrStaleGlobalData, "MODULE NOT COMPILED WITH CURRENT GLOBAL DATA"},
    {kErrInvalidKeyDeclaration, "INVALID KEY DECLARATION"},
    {kErrRecordAlreadyHeld, "RECORD IS ALREADY HELD"},
    {kErrInvalidProgram, "INVALID TRELVON PROGRAM"},
    {kErrInvalidFilename, "INVALID FILENAME"},
    {kErrRebuildKeys, "KEY FILE MUST BE REBUILT"},
    {kErrInvalidRecordDeclaration, "INVALID RECORD DECLARATION"},
    {kErrSymbolFileNotFound, ".SYM FILE NOT FOUND"},
    {kErrUnableToLogTransaction, "UNABLE TO LOG TRANSACTION"},
    {kErrMissingReturn, "MISSING RETURN"},
    {kErrFileAlreadyOpen, "FILE ALREADY OPEN"},
    {kErrHasCompileErrors, " HAS COMPILE ERRORS"},
    {kErrInvalidFile, "INVALID TRELVON FILE"},
    {kErrNoCreateAttribute, "NO CREATE ATTRIBUTE"},
    {kErrFileMustBeShared, "FILE MUST BE SHARED"},
    {kErrKeyAndFileMismatch, "KEY AND FILE MISMATCH"},
    {kErrExternalParameterTypeMismatch, "EXTERNAL PARAMETER TYPE MISMATCH"},
    {kErrNoOpenScreen, "NO OPEN SCREEN"},
    {kErrLogoutAlreadyActive, "LOGOUT ALREADY ACTIVE"},
    {kErrInvalidMemoFile, "INVALID MEMO FILE"},
    {kErrExternalParameterExpected, "EXTERNAL PARAMETER EXPECTED"},
    {kErrAskAcceptInIdle, "ASK/ACCEPT IN IDLE PROCEDURE"},
    {kErrExclusiveAccessRequired, "EXCLUSIVE ACCESS REQUIRED"},
    {kErrSharingViolation, "SHARING VIOLATION"},
    {kErrUnableToRollback, "UNABLE TO ROLLBACK TRANSACTION"},
    {kErrInvalidFileExtension, "INVALID FILE EXTENSION"},
    {kErrFileOpenedReadOnly, "FILE OPENED READ-ONLY"},
    {kErrVirtualMemory, "VIRTUAL MEMORY ERROR"},
    {kErrNormalEnd, "NORMAL END OF PROGRAM"},
    {kErrControlBreak, "USER ABORTED BY CONTROL BREAK"},
    {kErrCriticalErrorAbort, "CRITICAL ERROR ABORT"},
    {kErrRunTimeHalt, "RUN TIME HALT"},
};

// Evaluated by the compiler. Two swapped lines, or an entry left out of the middle, make it return
// false, since a later code no longer matches its index.
constexpr bool in_code_order() {
  for (size_t i = 0; i < std::size(kMessages); ++i)
    if (kMessages[i].code != i) return false;
  return true;
}
// Both halves are needed. The order test alone would still pass with entries missing at the end,
// and error_message could then index past the array; the size test ties the last index to
// kErrRunTimeHalt. A code added after that one needs a table line and a new bound both here and in
// error_message.
static_assert(in_code_order() && std::size(kMessages) == kErrRunTimeHalt + 1);

}  // namespace

// The code is unsigned, so one comparison covers the whole range: 40 gives "CREATES DUPLICATE KEY"
// and 73 gives "UNKNOWN ERROR". The view points into string literals, so it stays valid for the
// life of the program.
std::string_view error_message(uint16_t code) {
  return code <= kErrRunTimeHalt ? kMessages[code].text : std::string_view("UNKNOWN ERROR");
}

}  // namespace tagset
