// The PDF destinations: a file each job replaces, a printer that gets each job as one
// PDF, and what happens when a setting or the destination cannot be used.
#include "print/converting_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printer_mem.h"
#include "tests/pdf_words.h"

namespace tagset::print {
namespace {

namespace fs = std::filesystem;

class ConvertingPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tagset-convert-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Ends the job and waits while it is laid out and handed over.
  static platform::JobStatus ended(platform::Printer& p) {
    p.end_job();
    platform::JobStatus st = p.wait_job(0);
    for (int waited = 0; st.state == platform::JobState::kRunning && waited < 20000; waited += 20) st = p.wait_job(20);
    return st;
  }
  static platform::PrinterStatus send(platform::Printer& p, const std::string& bytes) {
    return p.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::string read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  OutputSettings to_file(const std::string& name, const std::string& stock = "") const {
    OutputSettings s;
    s.pdf = s.pdf_to_file = true;
    s.path = dir + "/" + name;
    s.stock = stock;
    return s;
  }
  LabelPositions positions() const { return LabelPositions(dir + "/state/label-positions"); }

  std::string dir;
};

// Two continuous labels as the one-time label section prints them.
const std::string kTwoLabels = "\r\r" + std::string("Ann\n\rOne Road\n\r\n\r\n\r\n\r \r\n\r") +
                               "Bob\n\rTwo Road\n\r\n\r\n\r\n\r \r\n\r" + "\r\r\r";

TEST_F(ConvertingPrinterTest, EachJobReplacesThePdfFileWhole) {
  ConvertingPrinter p(to_file("out.pdf"), nullptr, positions(), {});
  ASSERT_TRUE(p.problem().empty()) << p.problem();
  p.state_job(JobKind::kLabels);
  ASSERT_TRUE(send(p, kTwoLabels).ok);
  // Until the job ends nothing is written.
  EXPECT_FALSE(fs::exists(dir + "/out.pdf"));
  ended(p);
  EXPECT_EQ(files(), std::vector<std::string>{"out.pdf"});
  if (tagset::testing::have_pdftotext()) {
    const auto pages = tagset::testing::pdf_words(dir + "/out.pdf");
    ASSERT_EQ(pages.size(), 2u);  // one continuous label per page
    EXPECT_EQ(pages[0].text(), "Ann One Road");
    EXPECT_EQ(pages[1].text(), "Bob Two Road");
  }
  p.state_job(JobKind::kDocument);
  ASSERT_TRUE(send(p, "Page one\r\n\f\rPage two\r\n\f\r").ok);
  ended(p);
  EXPECT_EQ(files(), std::vector<std::string>{"out.pdf"});
  if (tagset::testing::have_pdftotext()) {
    const auto pages = tagset::testing::pdf_words(dir + "/out.pdf");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].text(), "Page two");
  }
}

// TRLPRN naming a symbolic link: the file it names gets the PDF, with its permissions
// (labels are addresses: a private file stays private); the link stays a link.
TEST_F(ConvertingPrinterTest, APdfFileBehindALinkIsReplacedWhereTheLinkPoints) {
  fs::create_directory(dir + "/shared");
  std::ofstream(dir + "/shared/labels.pdf") << "old";
  ::chmod((dir + "/shared/labels.pdf").c_str(), 0600);
  fs::create_symlink("shared/labels.pdf", dir + "/out.pdf");
  ConvertingPrinter p(to_file("out.pdf"), nullptr, positions(), {});
  p.state_job(JobKind::kLabels);
  ASSERT_TRUE(send(p, kTwoLabels).ok);
  ended(p);
  EXPECT_EQ(p.wait_job(0).state, platform::JobState::kIdle);
  EXPECT_TRUE(fs::is_symlink(dir + "/out.pdf"));
  EXPECT_EQ(read(dir + "/shared/labels.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::status(dir + "/shared/labels.pdf").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(files(), (std::vector<std::string>{"out.pdf", "shared"}));  // no temporary left beside the link
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/shared"), fs::directory_iterator()), 1);
}

// Without TRLPRN the PDF is the user's own, in a folder made for it; a link that
// stands at its name is refused and the file it leads to stays as it was.
TEST_F(ConvertingPrinterTest, ThePdfNoTrlprnNamesIsTheUsersOwnAndNeverWrittenThroughALink) {
  const char* old_data = std::getenv("XDG_DATA_HOME");
  const std::string keep_data = old_data ? old_data : "";
  ::setenv("XDG_DATA_HOME", (dir + "/own").c_str(), 1);
  const OutputSettings settings = output_settings(std::nullopt, "pdf", nullptr, nullptr);
  old_data ? ::setenv("XDG_DATA_HOME", keep_data.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  const std::string pdf = dir + "/own/tagset/PRINTER.PDF";
  ASSERT_EQ(settings.path, pdf);
  ConvertingPrinter p(settings, nullptr, positions(), {});
  p.state_job(JobKind::kLabels);
  ASSERT_TRUE(send(p, kTwoLabels).ok);
  ended(p);
  EXPECT_EQ(p.wait_job(0).state, platform::JobState::kIdle);
  EXPECT_EQ(read(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::status(dir + "/own/tagset").permissions() & fs::perms::all, fs::perms::owner_all);

  std::ofstream(dir + "/profile") << "B's own";
  fs::remove(pdf);
  fs::create_symlink(dir + "/profile", pdf);
  p.state_job(JobKind::kLabels);
  ASSERT_TRUE(send(p, kTwoLabels).ok);
  ended(p);
  EXPECT_EQ(p.wait_job(0).state, platform::JobState::kFailed);
  EXPECT_EQ(read(dir + "/profile"), "B's own");
  EXPECT_TRUE(fs::is_symlink(pdf));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/own/tagset"), fs::directory_iterator()), 1);
  p.drop_job();
}

TEST_F(ConvertingPrinterTest, AJobGoesToTheNextPrinterAsOnePdfJob) {
  platform::MemPrinter next;
  OutputSettings s;
  s.pdf = true;
  ConvertingPrinter p(s, &next, positions(), {});
  p.state_job(JobKind::kLabels);
  ASSERT_TRUE(send(p, kTwoLabels.substr(0, 20)).ok);
  ASSERT_TRUE(send(p, kTwoLabels.substr(20)).ok);
  EXPECT_EQ(next.writes(), 0);
  ended(p);
  EXPECT_EQ(next.writes(), 1);
  EXPECT_EQ(next.jobs_ended(), 1);
  EXPECT_EQ(next.text().substr(0, 5), "%PDF-");
  EXPECT_NE(next.text().find("%%EOF"), std::string::npos);
  // A job that prints nothing sends nothing; a key wait with no job sends nothing either.
  send(p, "\r\r\r");
  ended(p);
  ended(p);
  EXPECT_EQ(next.jobs_ended(), 1);
}

TEST_F(ConvertingPrinterTest, AFailedHandOverIsRetriedWithTheSamePdf) {
  platform::MemPrinter next;
  OutputSettings s;
  s.pdf = true;
  ConvertingPrinter p(s, &next, positions(), {});
  next.fail_jobs(1);
  p.state_job(JobKind::kLabels);
  send(p, kTwoLabels);
  ended(p);
  const platform::JobStatus failed = p.wait_job(0);
  EXPECT_EQ(failed.state, platform::JobState::kFailed);
  EXPECT_EQ(failed.device_error, 2);
  p.retry_job();
  EXPECT_EQ(p.wait_job(0).state, platform::JobState::kIdle);
  ASSERT_EQ(next.jobs().size(), 1u);  // printed whole once, by the second run
  EXPECT_EQ(next.runs(), 2);
  EXPECT_EQ(next.jobs()[0].substr(0, 5), "%PDF-");

  // A file that cannot be written when the job ends: the job fails; once the folder is
  // there again the retry writes the same PDF.
  ConvertingPrinter f(to_file("later/out.pdf"), nullptr, positions(), {});
  fs::create_directory(dir + "/later");
  ASSERT_TRUE(send(f, kTwoLabels).ok);
  fs::remove_all(dir + "/later");
  ended(f);
  EXPECT_EQ(f.wait_job(0).state, platform::JobState::kFailed);
  fs::create_directory(dir + "/later");
  f.retry_job();
  EXPECT_EQ(f.wait_job(0).state, platform::JobState::kIdle);
  EXPECT_EQ(read(dir + "/later/out.pdf").substr(0, 5), "%PDF-");
}

// `n` continuous labels, label i reading "Label i".
std::string numbered_labels(int n) {
  std::string job = "\r\r";
  for (int i = 1; i <= n; ++i) job += "Label " + std::to_string(i) + "\n\r\n\r\n\r\n\r\n\r \r\n\r";
  return job + "\r\r\r";
}

// A job, and a PDF, larger than what a spool keeps in memory are read back from their
// files in $TMPDIR: every label comes out, to a file and to the next printer. With no
// room there the job prints nothing, and the message says why.
TEST_F(ConvertingPrinterTest, BigJobsAndTheirPdfsGoThroughTmpdirAndWithNoRoomThereNothingIsPrinted) {
  const char* old = std::getenv("TMPDIR");
  const std::string keep = old ? old : "";
  fs::create_directory(dir + "/tmp");
  ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
  const std::string big = numbered_labels(3000);
  ASSERT_GT(big.size(), platform::Spool::kMemory);
  platform::MemPrinter next;
  OutputSettings piped;
  piped.pdf = true;
  {
    ConvertingPrinter f(to_file("out.pdf"), nullptr, positions(), {});
    ConvertingPrinter p(piped, &next, positions(), {});
    for (ConvertingPrinter* c : {&f, &p}) {
      c->state_job(JobKind::kLabels);
      ASSERT_TRUE(send(*c, big).ok);
      ended(*c);
      EXPECT_EQ(c->wait_job(0).state, platform::JobState::kIdle);
      EXPECT_EQ(c->take_message(), "");
    }
    ASSERT_EQ(next.jobs().size(), 1u);
    std::ofstream(dir + "/next.pdf", std::ios::binary) << next.jobs()[0];
    EXPECT_GT(next.jobs()[0].size(), platform::Spool::kMemory);
    if (tagset::testing::have_pdftotext()) {
      for (const std::string& pdf : {dir + "/out.pdf", dir + "/next.pdf"}) {
        const auto pages = tagset::testing::pdf_words(pdf);
        ASSERT_EQ(pages.size(), 3000u) << pdf;
        EXPECT_EQ(pages[0].text(), "Label 1");
        EXPECT_EQ(pages[1234].text(), "Label 1235");
        EXPECT_EQ(pages[2999].text(), "Label 3000");
      }
    }
  }
  fs::remove(dir + "/out.pdf");
  next.clear();
  ::setenv("TMPDIR", (dir + "/gone").c_str(), 1);
  // 3000 labels do not fit in memory; 600 do, but their PDF does not.
  for (const int labels : {3000, 600}) {
    SCOPED_TRACE(labels);
    ConvertingPrinter f(to_file("out.pdf"), nullptr, positions(), {});
    ConvertingPrinter p(piped, &next, positions(), {});
    for (ConvertingPrinter* c : {&f, &p}) {
      c->state_job(JobKind::kLabels);
      send(*c, numbered_labels(labels));
      ended(*c);
      EXPECT_EQ(c->wait_job(0).state, platform::JobState::kIdle);
      EXPECT_EQ(c->take_message(),
                "The print job cannot be kept in the temporary folder " + dir + "/gone: No such file or directory");
    }
    EXPECT_FALSE(fs::exists(dir + "/out.pdf"));
    EXPECT_TRUE(next.bytes().empty());
  }
  old ? ::setenv("TMPDIR", keep.c_str(), 1) : ::unsetenv("TMPDIR");
}

TEST_F(ConvertingPrinterTest, AnUnwritableFolderFailsTheJobAtItsEndAndLeavesNoFile) {
  // A folder that does not exist: one without write rights would not stop root. Every
  // write of the job is taken; the job fails once, when it ends.
  ConvertingPrinter p(to_file("missing/out.pdf"), nullptr, positions(), {});
  EXPECT_TRUE(send(p, kTwoLabels).ok);
  EXPECT_TRUE(send(p, kTwoLabels).ok);
  ended(p);
  const platform::JobStatus st = p.wait_job(0);
  EXPECT_EQ(st.state, platform::JobState::kFailed);
  EXPECT_EQ(st.device_error, 2);  // not ready: the critical-error dialog's "Printer off-line"
  // The file is where the job goes, and the system's words say why it failed.
  EXPECT_EQ(p.destination().name, dir + "/missing/out.pdf");
  EXPECT_FALSE(p.destination().command);
  EXPECT_EQ(p.failure_reason(), "cannot write in " + dir + "/missing: No such file or directory");
  p.drop_job();
  EXPECT_EQ(p.wait_job(0).state, platform::JobState::kIdle);
  EXPECT_TRUE(files().empty());
}

TEST_F(ConvertingPrinterTest, SettingsThatCannotBeFollowedPrintNothingAndSayWhy) {
  struct Case {
    OutputSettings settings;
    std::string problem;
  };
  OutputSettings bad_offset = to_file("out.pdf");
  bad_offset.offset = "1.5 2";
  OutputSettings bad_format = to_file("out.pdf");
  bad_format.problem = "TRLFORMAT=ps is neither raw nor pdf";
  OutputSettings bad_font = to_file("out.pdf");
  bad_font.font = "Nonesuch Grotesque";
  const Case cases[] = {
      {bad_font, "TRLFONT=\"Nonesuch Grotesque\": no such font is installed (fc-list lists those that are)"},
      {bad_offset, "TRLOFFSET=\"1.5 2\" is not two lengths with units, as \"1.5mm -0.5mm\""},
      {bad_format, "TRLFORMAT=ps is neither raw nor pdf"},
      {to_file("out.pdf", "Avery 5160"),
       "Label stock \"Avery 5160\" is unknown: the label stock database (package glabels-data) is not installed"},
  };
  for (const Case& c : cases) {
    ConvertingPrinter p(c.settings, nullptr, positions(), {});
    EXPECT_EQ(p.problem(), c.problem);
    EXPECT_TRUE(send(p, kTwoLabels).ok);
    ended(p);
    EXPECT_TRUE(files().empty()) << c.problem;
  }
}

TEST_F(ConvertingPrinterTest, TextThatCannotFitSendsNothingAndLeavesAMessage) {
  const std::string xml = dir + "/tiny.xml";
  std::ofstream(xml) << R"(<Glabels-templates><Template brand="Tiny" part="1" size="Other" width="2in" height="1in">
    <Label-rectangle id="0" width="1in" height="0.5in"><Layout nx="2" ny="1" x0="0" y0="0" dx="1in" dy="0"/>
    </Label-rectangle></Template></Glabels-templates>)";
  ConvertingPrinter p(to_file("out.pdf", xml), nullptr, positions(), {});
  ASSERT_TRUE(p.problem().empty()) << p.problem();
  // Two lines fit the 0.5 inch label at 6 pt, five do not: said before anything is printed.
  EXPECT_EQ(p.labels_fit(2, 10), "");
  EXPECT_EQ(p.labels_fit(5, 10).substr(0, 53), "The labels do not fit on Tiny 1: 5 lines need 12.3 mm") << p.labels_fit(5, 10);
  p.state_job(JobKind::kLabels);
  send(p, "\rAnn\n\rOne Road\n\n\n\n\n\rBob\n\r" + std::string(40, 'W') + "\n\n\n\n\n\r\r\r\r");
  ended(p);
  // The size it would take depends on the installed font's measures.
  const std::string message = p.take_message();
  EXPECT_EQ(message.substr(0, 52), "The labels do not fit on Tiny 1: label 2 of 2 needs ") << message;
  EXPECT_EQ(message.substr(message.size() - 15), " pt, below 6 pt") << message;
  EXPECT_EQ(p.take_message(), "");
  EXPECT_EQ(files(), std::vector<std::string>{"tiny.xml"});
}

TEST_F(ConvertingPrinterTest, ATestSheetIsAJobOfItsOwnWithTheStocksLabelsNumbered) {
  const std::string xml = dir + "/sheet.xml";
  std::ofstream(xml) << R"(<Glabels-templates><Template brand="Acme" part="Sheet3" size="Other" width="8in" height="2in">
    <Label-rectangle id="0" width="2.5in" height="1in"><Layout nx="3" ny="1" x0="0.25in" y0="0.5in" dx="2.5in" dy="0"/>
    </Label-rectangle></Template></Glabels-templates>)";
  platform::MemPrinter next;
  OutputSettings s;
  s.pdf = true;
  s.stock = xml;
  ConvertingPrinter p(s, &next, positions(), {});
  ASSERT_TRUE(p.problem().empty()) << p.problem();
  p.state_job(JobKind::kTestSheet);
  p.begin_job();
  ended(p);
  ASSERT_EQ(next.jobs().size(), 1u);
  EXPECT_EQ(p.proposed_start(), 1);  // a test sheet uses no labels
  if (!tagset::testing::have_pdftotext()) return;
  std::ofstream(dir + "/sheet.pdf", std::ios::binary) << next.jobs()[0];
  const auto pages = tagset::testing::pdf_words(dir + "/sheet.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text(), "1 2 3");
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(pages[0].words[static_cast<size_t>(i)].x_mid(), 18 + 180 * i + 90, 0.5) << i;  // centred
    EXPECT_NEAR(pages[0].words[static_cast<size_t>(i)].y_mid(), 36 + 36, 1) << i;
  }
  // The next job is a document again.
  send(p, "List\r\n\f");
  ended(p);
  ASSERT_EQ(next.jobs().size(), 2u);
}

TEST_F(ConvertingPrinterTest, AnOffsetThatMovesTextOffThePageSendsNothingAndSaysHowFar) {
  // The continuous stock's page is its label, 3-1/2 x 1 inch; the text starts inside it.
  const struct {
    const char* offset;
    const char* message;  // empty: printed
  } cases[] = {
      {"2mm -1mm", ""},
      {"-0.1in 0", ""},  // the text's margin takes it
      {"4in 0", "The offset moves the text "},
      {"0 -1in", "The offset moves the text "},
  };
  for (const auto& c : cases) {
    fs::remove(dir + "/out.pdf");
    OutputSettings s = to_file("out.pdf");
    s.offset = c.offset;
    ConvertingPrinter p(s, nullptr, positions(), {});
    ASSERT_TRUE(p.problem().empty()) << p.problem();
    p.state_job(JobKind::kLabels);
    send(p, kTwoLabels);
    ended(p);
    const std::string message = p.take_message();
    EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.offset;
    if (*c.message == '\0') {
      EXPECT_EQ(message, "") << c.offset;
      EXPECT_TRUE(fs::exists(dir + "/out.pdf")) << c.offset;
    } else {
      const std::string end = " mm past the edge of the page";
      ASSERT_GT(message.size(), end.size()) << c.offset;
      EXPECT_EQ(message.substr(message.size() - end.size()), end) << c.offset;
      EXPECT_FALSE(fs::exists(dir + "/out.pdf")) << c.offset;
    }
  }
}

TEST_F(ConvertingPrinterTest, TheNextLabelJobIsProposedTheCellAfterTheLastLabel) {
  const std::string xml = dir + "/sheet.xml";
  std::ofstream(xml) << R"(<Glabels-templates><Template brand="Acme" part="Sheet3" size="Other" width="8in" height="2in">
    <Label-rectangle id="0" width="2.5in" height="1in"><Layout nx="3" ny="1" x0="0" y0="0" dx="2.5in" dy="0"/>
    </Label-rectangle></Template></Glabels-templates>)";
  {
    ConvertingPrinter p(to_file("out.pdf", xml), nullptr, positions(), {});
    EXPECT_EQ(p.proposed_start(), 1);
    p.state_job(JobKind::kLabels, 2);
    send(p, kTwoLabels);  // cells 2 and 3
    ended(p);
    EXPECT_EQ(p.proposed_start(), 1);  // the sheet is used up
    p.state_job(JobKind::kLabels, 1);
    send(p, kTwoLabels);
    ended(p);
  }
  ConvertingPrinter later(to_file("out.pdf", xml), nullptr, positions(), {});
  EXPECT_EQ(later.proposed_start(), 3);
  EXPECT_EQ(read(dir + "/state/label-positions"), "3\tAcme Sheet3\n");
}

// A job is laid out while the printer reports it running; dropped then (Ctrl-Esc in
// the PRINTING window) it sends nothing and says nothing, and the next job goes out.
TEST_F(ConvertingPrinterTest, AJobStoppedWhileItIsLaidOutSendsNothingAndSaysNothing) {
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped);
    platform::MemPrinter next;
    OutputSettings s;
    s.pdf = true;
    ConvertingPrinter p(piped ? s : to_file("out.pdf"), &next, positions(), {});
    p.state_job(JobKind::kLabels);
    send(p, numbered_labels(20000));
    p.end_job();
    EXPECT_EQ(p.wait_job(0).state, platform::JobState::kRunning);
    p.drop_job();
    EXPECT_EQ(p.wait_job(0).state, platform::JobState::kIdle);
    EXPECT_EQ(p.take_message(), "");
    EXPECT_EQ(files(), std::vector<std::string>{});
    EXPECT_TRUE(next.bytes().empty());
    p.state_job(JobKind::kLabels);
    send(p, kTwoLabels);
    EXPECT_EQ(ended(p).state, platform::JobState::kIdle);
    EXPECT_EQ(p.take_message(), "");
    const std::string pdf = piped ? next.text() : read(dir + "/out.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    fs::remove(dir + "/out.pdf");
  }
}

}  // namespace
}  // namespace tagset::print
