// CSV as spreadsheets write it (RFC 4180): fields separated by commas, a field in
// double quotes may hold commas, line breaks and doubled quotes. Lines end with CR LF
// or LF when read; written rows end with CR LF.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tagset::tagdata {

struct CsvRow {
  int line = 0;  // the line of the file the row starts on, from 1
  std::vector<std::string> fields;
};

struct CsvProblem {
  int line = 0;
  std::string message;
};

// Splits `text` into rows. A leading UTF-8 byte order mark is dropped and lines that
// are completely empty are skipped. A quote left open at the end, or text right after
// a closing quote, is a problem of the row's line; such a row is still returned.
std::vector<CsvRow> read_csv(std::string_view text, std::vector<CsvProblem>* problems);

// One row with the line end; fields holding a comma, quote, CR, LF or a leading or
// trailing blank are quoted.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace tagset::tagdata
