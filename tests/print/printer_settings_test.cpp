// The user's printer settings file and what a station prints through: the file read back
// as written, a file edited by hand, a link at its name; the saved settings with the
// environment's variables over them.
#include "print/printer_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "print/station_settings.h"
#include "tests/temp_folder.h"

namespace tagset::print {
namespace {

// Binary mode keeps line endings as they stand on disk, so the comparisons below are byte for
// byte. A file that cannot be opened reads as an empty string.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PrinterSettings, WhatIsSavedIsReadBackAndAFileEditedByHandKeepsWhatItCannotRead) {
  PrinterSettings s;
  s.destination = Destination::kCommand;
  s.raw_file = "/dev/usb/lp0";
  s.pdf_file = "/home/me/my labels.pdf";  // blanks in a path are kept
  s.queue = "labels";
  s.queue_pdf = false;
  s.command = "lp -d labels -o raw";
  s.command_pdf = true;
  s.stock = "Avery 5160";
  s.offset = "1.5mm -0.5mm";
  s.font = "DejaVu Sans";
  // Writing and parsing must be exact inverses for a full set of values, including the blanks in
  // the path and command.
  EXPECT_EQ(parse_printer_settings(printer_settings_text(s)), s);
  EXPECT_EQ(parse_printer_settings(printer_settings_text(PrinterSettings{})), PrinterSettings{});

  // None of the bad lines stops the parse: after a comment, two unknown values, an unknown key and
  // a line without an equals sign, the command on the last line is still taken.
  const PrinterSettings edited = parse_printer_settings(
      "# mine\r\ndestination=fax\nqueue-format=postscript\nstock=Dymo 99010\r\ncolour=blue\nno equals sign\n"
      "command=printf '%s' a=b\n");
  // Starting from the defaults and comparing whole structs also proves that the unreadable lines
  // changed no other field.
  PrinterSettings want;
  want.stock = "Dymo 99010";          // a CRLF line ending is no part of the value
  want.command = "printf '%s' a=b";   // everything after the first '='
  EXPECT_EQ(edited, want);            // an unknown destination and format keep the defaults
}

TEST(PrinterSettings, TheFileIsWrittenWholeAndNeverThroughALink) {
  tagset::testing::TempFolder dir("settings");
  ASSERT_TRUE(dir.made());
  // The test does not make config/tagset itself; the first save has to succeed all the same.
  const std::string path = dir.path() + "/config/tagset/printer.conf";
  EXPECT_EQ(load_printer_settings(path), PrinterSettings{});  // none yet: the defaults
  PrinterSettings s;
  s.destination = Destination::kPdfFile;
  s.stock = "Avery L7160";
  std::string error;
  ASSERT_TRUE(save_printer_settings(path, s, &error)) << error;
  EXPECT_EQ(read(path), printer_settings_text(s));
  EXPECT_EQ(load_printer_settings(path), s);

  // A link put at the name is not read, and saving replaces the link, not its target.
  const std::string elsewhere = dir.path() + "/elsewhere.conf";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(elsewhere) << "stock=Dymo 99010\n";
  // The saved file has to go first, as create_symlink throws when the name is already taken.
  std::filesystem::remove(path);
  std::filesystem::create_symlink(elsewhere, path);
  // Following the link would give stock Dymo 99010, so getting the defaults shows that the target
  // was not read.
  EXPECT_EQ(load_printer_settings(path), PrinterSettings{});
  // Emptied so that the check on a refused save below cannot pass on an older message.
  error.clear();
  const bool saved = save_printer_settings(path, s, &error);
  // Checked before looking at the outcome, because the target must stay untouched whether or not
  // the save succeeds.
  EXPECT_EQ(read(elsewhere), "stock=Dymo 99010\n");
  // Either outcome is accepted: a successful save leaves no link at the name, and a refused one
  // must give a reason.
  if (saved) {
    EXPECT_FALSE(std::filesystem::is_symlink(path));
  } else {
    EXPECT_FALSE(error.empty());
  }
}

TEST(StationSettings, TheSavedSettingsHoldUnlessAVariableOfTheEnvironmentIsSet) {
  PrinterSettings pdf;
  pdf.destination = Destination::kPdfFile;
  pdf.pdf_file = "/tmp/labels.pdf";
  pdf.stock = "Avery 5160";
  pdf.offset = "1mm 0";
  PrinterSettings queue;
  queue.destination = Destination::kQueue;
  queue.queue = "labels";
  queue.queue_pdf = false;
  PrinterSettings command;
  command.destination = Destination::kCommand;
  command.command = "lp -d labels";
  command.command_pdf = true;

  // Each row holds the saved settings and the environment, then the values expected from them. In
  // the TRLPRN row the saved queue is raw, yet the expected output is PDF to /tmp/x.pdf: the
  // queue's format does not carry over to the variable's destination.
  const struct Case {
    const char* what;
    PrinterSettings saved;
    PrintEnvironment env;
    bool to_queue;
    std::string queue;
    // Holds a file path or, for a command, the command behind a '|'; nullopt means that no
    // destination is given.
    std::optional<std::string> trlprn;
    // The two differ for a command given PDF: the output is PDF, but it goes to the command and
    // not to a file.
    bool pdf, pdf_to_file;
    std::string path, stock, offset;
    std::vector<std::string> from_environment;
  } cases[] = {
      {"nothing saved", {}, {}, false, "", std::nullopt, false, false, "", "", "0 0", {}},
      {"a PDF file", pdf, {}, false, "", "/tmp/labels.pdf", true, true, "/tmp/labels.pdf", "Avery 5160", "1mm 0", {}},
      {"a raw queue", queue, {}, true, "labels", std::nullopt, false, false, "", "", "0 0", {}},
      {"a command given PDF", command, {}, false, "", "|lp -d labels", true, false, "", "", "0 0", {}},
      {"TRLPRN over a queue", queue, {.trlprn = "/tmp/x.pdf"}, false, "", "/tmp/x.pdf", true, true, "/tmp/x.pdf", "",
       "0 0", {"TRLPRN"}},
      {"TRLFORMAT over a PDF file", pdf, {.trlformat = "raw"}, false, "", "/tmp/labels.pdf", false, false, "",
       "Avery 5160", "1mm 0", {"TRLFORMAT"}},
      {"TRLSTOCK and TRLOFFSET over a PDF file", pdf, {.trlstock = "Dymo 99010", .trloffset = "0 2mm"}, false, "",
       "/tmp/labels.pdf", true, true, "/tmp/labels.pdf", "Dymo 99010", "0 2mm", {"TRLSTOCK", "TRLOFFSET"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StationSettings s = station_settings(c.saved, c.env);
    EXPECT_EQ(s.to_queue, c.to_queue);
    EXPECT_EQ(s.queue, c.queue);
    // For a queue the trlprn column is only a filler and is not compared.
    if (!c.to_queue) {
      EXPECT_EQ(s.trlprn, c.trlprn);
    }
    EXPECT_EQ(s.output.pdf, c.pdf);
    EXPECT_EQ(s.output.pdf_to_file, c.pdf_to_file);
    // The path counts only when PDF goes to a file. With TRLFORMAT=raw the job still goes to
    // /tmp/labels.pdf through trlprn, and the path column stays empty.
    if (c.pdf_to_file) {
      EXPECT_EQ(s.output.path, c.path);
    }
    EXPECT_EQ(s.output.stock, c.stock);
    EXPECT_EQ(s.output.offset, c.offset);
    // The order matters in this comparison: TRLSTOCK is listed before TRLOFFSET.
    EXPECT_EQ(s.from_environment, c.from_environment);
    EXPECT_TRUE(s.output.problem.empty()) << s.output.problem;
  }
  // The table has no font column, so the font is checked here: the saved one holds until TRLFONT
  // is set, and the variable is then reported.
  PrinterSettings font;
  font.font = "DejaVu Serif";
  EXPECT_EQ(station_settings(font, {}).output.font, "DejaVu Serif");
  EXPECT_EQ(station_settings(font, {.trlfont = "mono"}).output.font, "mono");
  EXPECT_EQ(station_settings(font, {.trlfont = "mono"}).from_environment, std::vector<std::string>{"TRLFONT"});
}

}  // namespace
}  // namespace tagset::print
