// Which output a station's environment chooses.
#include "print/output_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tagset::print {
namespace {

TEST(OutputSettings, TheEnvironmentChoosesRawOrPdfAndWhereItGoes) {
  const char* old_data = std::getenv("XDG_DATA_HOME");
  const std::string keep_data = old_data ? old_data : "";
  ::setenv("XDG_DATA_HOME", "/home/ann/data", 1);
  const struct {
    std::optional<std::string> prn;
    const char* format;
    bool pdf, to_file;
    std::string path, problem;
  } cases[] = {
      {std::nullopt, nullptr, false, false, "", ""},          // PRINTER.OUT, raw
      {"/home/me/labels.prn", nullptr, false, false, "", ""},
      {"out.pdf", nullptr, true, true, "out.pdf", ""},         // a .pdf path is PDF by itself
      {"Out.PDF", nullptr, true, true, "Out.PDF", ""},
      {"out.pdf", "raw", false, false, "", ""},                // raw asked for: today's bytes
      {"|lp -d labels", nullptr, false, false, "", ""},
      {"|lp -d labels", "pdf", true, false, "", ""},           // each job piped as PDF
      {"|lp -d labels", "PDF", true, false, "", ""},
      {"/dev/usb/lp0", "pdf", true, false, "", ""},             // a device gets the PDF as a stream
      {std::nullopt, "pdf", true, true, "/home/ann/data/tagset/PRINTER.PDF", ""},  // the user's own, not the folder's
      {"out.pdf", "ps", true, true, "out.pdf", "TRLFORMAT=ps is neither raw nor pdf"},
  };
  for (const auto& c : cases) {
    const OutputSettings s = output_settings(c.prn, c.format, "Avery 5160", nullptr);
    const std::string what = c.prn.value_or("(unset)") + " / " + (c.format ? c.format : "(unset)");
    EXPECT_EQ(s.pdf, c.pdf) << what;
    EXPECT_EQ(s.pdf_to_file, c.to_file) << what;
    EXPECT_EQ(s.path, c.path) << what;
    EXPECT_EQ(s.own_file, c.to_file && !c.prn) << what;
    EXPECT_EQ(s.problem, c.problem) << what;
    EXPECT_EQ(s.stock, "Avery 5160");
    EXPECT_EQ(s.offset, "0 0");
  }
  old_data ? ::setenv("XDG_DATA_HOME", keep_data.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tagset::print
