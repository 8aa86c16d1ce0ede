// CSV as spreadsheets write it (RFC 4180): fields separated by commas (or, as many
// locales save it, semicolons or tabs), a field in double quotes may hold separators,
// line breaks and doubled quotes. Lines end with CR LF or LF when read; written rows
// use commas and end with CR LF; CR CR LF (a file whose line ends were converted twice)
// ends a line too.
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

// The separator the header line (the first line) uses: whichever of comma, semicolon
// and tab occurs most often outside quotes there; a comma when none does.
char detect_separator(std::string_view text);

// Splits `text` into rows of fields separated by `separator`. A leading UTF-8 byte
// order mark is dropped and lines that are completely empty are skipped. A quote left
// open at the end, text right after a closing quote, or a carriage return after one
// that no line feed follows, is a problem of its line; such a row is still returned
// with every byte of it kept.
std::vector<CsvRow> read_csv(std::string_view text, std::vector<CsvProblem>* problems, char separator = ',');

// One row with the line end; fields holding a comma, quote, CR, LF or a leading or
// trailing blank are quoted.
std::string csv_line(const std::vector<std::string>& fields);

}  // namespace tagset::tagdata
