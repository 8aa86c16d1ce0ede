// What rebuild cut off a data file that may have been records (a record cut short,
// slots after the last record that holds data), kept as CSV rows beside the data file
// (NAMES.DAT: NAMES.LOST), in the columns export writes, so that nothing is gone for
// good: `tagdata import names NAMES.LOST` brings them back.
#pragma once
#include <string>
#include <vector>

#include "core/operand.h"
#include "files/salvage.h"
#include "tools/tagdata/columns.h"

namespace tagset::tagdata {

// The CSV row of a record's bytes (prefix and data, perhaps cut short), made through
// the file's record buffer `record`: a field the bytes do not reach is empty, one they
// reach in part keeps the part.
std::vector<std::string> row_of_bytes(const Table& t, Operand record, const std::vector<uint8_t>& bytes);

// The side file of the data file `data_file` ("NAMES.DAT" -> "NAMES.LOST").
std::string lost_file_name(const std::string& data_file);

// Appends a row for each of `dropped` to the side file (made with the data file's
// group and permissions, and a header row, when it is not there), each made by
// row_of_bytes. Returns "" or the problem.
std::string keep_lost_records(const Table& t, Operand record, const std::vector<files::DroppedRecord>& dropped);

}  // namespace tagset::tagdata
