// The label jobs of a stream that holds other prints as well: documents' pages (they end
// in form feeds) leave, labels stay, wherever they stand in the stream.
#include "print/label_jobs.h"

#include <gtest/gtest.h>

#include <string>

#include "print/printed_page.h"

namespace tagset::print {
namespace {

// A mailing-label job as the label report prints it: the header's carriage return, the
// labels, the closing section, the footer.
std::string label_job(const std::string& first, int count = 2) {
  std::string out = "\r";
  for (int i = 0; i < count; ++i) out += first + std::to_string(i) + "\n\r1 Road\n\r\n\rTown, ST 12345\r\n\n\n\r";
  return out + "\r\r\r";
}

// A page of the category list with `lines` categories (the last page: its closing
// section, then the footer with its filler line feeds), ending in the footer's form feed.
std::string page(int lines) {
  std::string out = "\r" + std::string(30, ' ') + "Current Category List  Date: 01/02/27\n\n\r" +
                    "      Category No  Category\r\n\n\r";
  for (int i = 0; i < lines; ++i) out += "          " + std::to_string(i) + "  Group\r\n\r";
  return out + "\r\r" + std::string(52 - lines, '\n') + "\n\r" + std::string(36, ' ') + "PAGE   1\r\n\r\f\r";
}

// The order form's ending: blank lines and the footer's carriage returns before its form feed.
std::string form() {
  std::string out = "\r";
  for (int i = 0; i < 39; ++i) out += "Name          : ______\n";
  return out + "\r\r\r\r\r\n\r\f\r";
}

TEST(LabelJobs, DocumentPagesLeaveAndLabelsStayWhereverTheyStand) {
  const std::string a = label_job("Ann"), b = label_job("Bob", 3);
  // Another program's labels, each ended by a form feed.
  const std::string fed = "Cy\r\nStreet\r\nTown\r\n\fDi\r\nRoad\r\n\f";
  const struct {
    const char* what;
    std::string stream, labels;
    int left_out;
  } cases[] = {
      {"labels only", a + b, a + b, 0},
      {"a list of two pages between label jobs", a + page(52) + page(3) + b, a + b, 2},
      // The closing section after 2 or 50 categories stands at the top of a label.
      {"a list of two categories", a + page(2) + b, a + b, 1},
      {"a list of fifty", a + page(50) + b, a + b, 1},
      {"labels stopped with Ctrl-Esc before a list", a.substr(0, a.size() - 1) + page(8) + b, a + b, 1},
      {"a list first", page(10) + a, a, 1},
      {"the order form after labels", a + form() + b, a + b, 1},
      {"a list and the order form", page(5) + form() + a, a, 2},
      {"labels ended by form feeds", fed + a, fed + a, 0},
      {"nothing", "", "", 0},
  };
  for (const auto& c : cases) {
    std::string s = c.stream;
    EXPECT_EQ(leave_out_documents(&s), c.left_out) << c.what;
    EXPECT_EQ(s.find('\n') == std::string::npos, c.labels.empty()) << c.what;
    // The labels as a label printer reads them (the carriage returns and blanks left of a
    // document's page print nothing).
    const auto got = label_bands(s), want = label_bands(c.labels);
    ASSERT_EQ(got.size(), want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rows, want[i].rows) << c.what << ", label " << i + 1;
  }
}

}  // namespace
}  // namespace tagset::print
