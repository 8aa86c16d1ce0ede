// CSV reading and writing: quoting, line ends, and what is reported.
#include "tools/tagdata/csv.h"

#include <gtest/gtest.h>

namespace tagset::tagdata {
namespace {

using Fields = std::vector<std::string>;

TEST(TagdataCsv, ReadsQuotedFieldsAndLineEnds) {
  struct Case {
    const char* text;
    std::vector<Fields> rows;
    std::vector<int> lines;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"\xEF\xBB\xBFx,\"y, z\"\n", {{"x", "y, z"}}, {1}},
      {"\"say \"\"hi\"\"\",\n", {{"say \"hi\"", ""}}, {1}},
      {"\"two\nlines\",x\r\nnext,y\n", {{"two\nlines", "x"}, {"next", "y"}}, {1, 3}},
      {"a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
      {",,\n", {{"", "", ""}}, {1}},
  };
  for (const Case& c : cases) {
    std::vector<CsvProblem> problems;
    const std::vector<CsvRow> rows = read_csv(c.text, &problems);
    EXPECT_TRUE(problems.empty()) << c.text;
    ASSERT_EQ(rows.size(), c.rows.size()) << c.text;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].fields, c.rows[i]) << c.text;
      EXPECT_EQ(rows[i].line, c.lines[i]) << c.text;
    }
  }
}

TEST(TagdataCsv, ReadsSemicolonAndTabSeparatedRows) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRow> rows = read_csv("a;\"b;c\";d,e\r\n1;;2\n", &problems, ';');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, (Fields{"a", "b;c", "d,e"}));
  EXPECT_EQ(rows[1].fields, (Fields{"1", "", "2"}));
  rows = read_csv("a\t\"b\"\tc d\n", &problems, '\t');
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields, (Fields{"a", "b", "c d"}));
  EXPECT_TRUE(problems.empty());
}

TEST(TagdataCsv, TheHeaderLineShowsTheSeparator) {
  const std::pair<const char*, char> cases[] = {
      {"name,address,city\n", ','},     {"name;address;city;cat1\r\n", ';'},
      {"name\taddress\tcity\n", '\t'}, {"\"Last, First, Middle\";city\n", ';'},
      {"name\nx;y;z\n", ','},           {"\xEF\xBB\xBFname;city\n", ';'},
  };
  for (const auto& [text, separator] : cases) EXPECT_EQ(detect_separator(text), separator) << text;
}

TEST(TagdataCsv, ReportsUnclosedQuoteAndTextAfterQuote) {
  std::vector<CsvProblem> problems;
  read_csv("a,b\n\"open,x\ny\n", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
  problems.clear();
  read_csv("a\n\"q\"tail,b\n", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
}

TEST(TagdataCsv, ACarriageReturnAfterAClosingQuoteEndsTheLineOnlyWithItsLineFeed) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRow> rows = read_csv("x\n\"a\"\rbc,d\n", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[0].message, "a carriage return after a closing quote without a line feed");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].fields, (Fields{"a\rbc", "d"}));  // nothing lost
  problems.clear();
  rows = read_csv("\"a\"\r\nb\n\"c\"\r", &problems);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].fields, (Fields{"b"}));
  EXPECT_EQ(rows[1].line, 2);
  ASSERT_EQ(problems.size(), 1u);  // the lone CR at the very end
  EXPECT_EQ(problems[0].line, 3);
}

TEST(TagdataCsv, WrittenRowsReadBackUnchanged) {
  const Fields fields = {"plain", "with, comma", "with \"quotes\"", "two\r\nlines", " lead", "", "trail "};
  const std::string line = csv_line(fields);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  EXPECT_EQ(line.substr(0, 6), "plain,");
  std::vector<CsvProblem> problems;
  const std::vector<CsvRow> rows = read_csv(line + line, &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, fields);
  EXPECT_EQ(rows[1].fields, fields);
  EXPECT_EQ(rows[1].line, 3);
}

}  // namespace
}  // namespace tagset::tagdata
