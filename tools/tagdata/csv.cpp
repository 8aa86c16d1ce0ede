#include "tools/tagdata/csv.h"

namespace tagset::tagdata {

char detect_separator(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;  // a doubled quote toggles twice
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

std::vector<CsvRow> read_csv(std::string_view text, std::vector<CsvProblem>* problems, char separator) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The length of the line end at `at`, 0 for none: LF, CR LF, or CR CR LF (and more
  // CRs) as a file saved twice through a line-end conversion has them.
  auto line_end_at = [&](size_t at) -> size_t {
    size_t n = at;
    while (n < text.size() && text[n] == '\r') ++n;
    return n < text.size() && text[n] == '\n' ? n + 1 - at : 0;
  };
  std::vector<CsvRow> rows;
  size_t i = 0;
  int line = 1;
  while (i < text.size()) {
    CsvRow row;
    row.line = line;
    // A line with nothing on it is no row.
    if (const size_t end = line_end_at(i)) {
      i += end;
      ++line;
      continue;
    }
    bool row_done = false;
    bool reported = false;
    auto report = [&](std::string message) {
      if (reported) return;
      problems->push_back({line, std::move(message)});
      reported = true;
    };
    // The rest of an unquoted field, or what follows a quoted one, up to the next
    // separator or line end; carriage returns that end no line are kept, a run at once.
    auto take_to_end = [&](std::string& field, bool after_quote) {
      while (i < text.size() && text[i] != separator && text[i] != '\n') {
        if (text[i] == '\r') {
          size_t n = i;
          while (n < text.size() && text[n] == '\r') ++n;
          if (n < text.size() && text[n] == '\n') break;
          if (after_quote) report("a carriage return after a closing quote without a line feed");
          field.append(text.substr(i, n - i));
          i = n;
          continue;
        }
        if (after_quote) report("text after a closing quote");
        field += text[i++];
      }
    };
    while (!row_done) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        bool closed = false;
        const int opened_on = line;
        while (i < text.size()) {
          const char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            closed = true;
            break;
          }
          if (c == '\n') ++line;
          field += c;
        }
        if (!closed && !reported) {
          problems->push_back({opened_on, "a quoted field is not closed"});
          reported = true;
        }
        // Anything between the closing quote and the next separator or line end is kept
        // but reported; a carriage return ends the line only with its line feed.
        take_to_end(field, true);
      } else {
        take_to_end(field, false);
      }
      row.fields.push_back(std::move(field));
      if (i >= text.size()) {
        row_done = true;
      } else if (text[i] == separator) {
        ++i;
      } else {
        i += line_end_at(i);
        ++line;
        row_done = true;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t f = 0; f < fields.size(); ++f) {
    if (f) out += ',';
    const std::string& v = fields[f];
    const bool quote =
        v.find_first_of(",\"\r\n") != std::string::npos || (!v.empty() && (v.front() == ' ' || v.back() == ' '));
    if (!quote) {
      out += v;
      continue;
    }
    out += '"';
    for (char c : v) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

}  // namespace tagset::tagdata
