// ConvertingPrinter: the standard printer when a station prints PDF. It spools each
// print job's bytes (platform/spool.h) and, when the job ends, lays the whole job out (a label job on
// the label stock, from the start cell on; a document job on the system paper) and
// hands the PDF on: into a file that each job replaces (written beside it and renamed,
// so no viewer ever opens half a file), or to the wrapped printer (a command's input,
// a device) as one job of its own. The PDF is spooled as it is made, so that neither
// the job nor its PDF is ever held whole in memory. A job nothing is printed in sends
// nothing.
//
// The application states each job's kind (and, for labels, the start cell) when the
// print starts; a job that was not stated is taken as a document. A test sheet is a
// job of its own, whose bytes (none are needed) are not read. While a setting cannot
// be followed (an unknown stock or font, a malformed offset) problem() says so and
// nothing is printed. A job that cannot be laid out (a label does not fit at 6 pt)
// sends nothing either; take_message() then has the reason for the screen, as it has
// when the job or its PDF could not be spooled (no room in the temporary folder).
//
// A job is laid out in a process of its own (platform/child_task.h) while wait_job
// reports it running, so that the memory the layout takes goes back whole when it is
// done; drop_job stops it.
//
// Failures of the destination are the printer's device errors, as for raw output:
// a file destination that cannot be written fails the job at its end (wait_job reports
// it, so the user is asked once for the whole job); the wrapped printer's failures are
// its own. A retry hands the same PDF over again.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_task.h"
#include "platform/printer.h"
#include "platform/spool.h"
#include "print/font.h"
#include "print/job_kind.h"
#include "print/label_positions.h"
#include "print/label_stock.h"
#include "print/length.h"
#include "print/output_settings.h"
#include "print/render.h"

namespace tagset::print {

class ConvertingPrinter final : public platform::Printer {
 public:
  // `next`: where PDF jobs go unless they go to a file (may be nullptr for a file).
  // `positions`: where the start proposals are kept.
  ConvertingPrinter(const OutputSettings& settings, platform::Printer* next, LabelPositions positions,
                    const std::vector<std::string>& template_folders);
  ~ConvertingPrinter() override;
  ConvertingPrinter(const ConvertingPrinter&) = delete;
  ConvertingPrinter& operator=(const ConvertingPrinter&) = delete;

  void begin_job() override;
  // Keeps the bytes; a destination is only written when the job ends.
  platform::PrinterStatus write(const uint8_t* data, size_t length) override;
  void end_job() override;
  platform::JobStatus wait_job(int timeout_ms) override;
  void retry_job() override;
  void drop_job() override;
  // A file the PDF replaces (the last job's, beside the file when it was asked to be),
  // or the wrapped printer's destination.
  platform::PrinterDestination destination() const override;
  std::string failure_reason() const override;

  // The application's side.
  const std::string& problem() const { return problem_; }
  const LabelStock* stock() const { return stock_ ? &*stock_ : nullptr; }
  // Empty when labels of up to `lines` lines of `columns` characters can be printed on
  // the stock (at 6 pt or more); else why not.
  std::string labels_fit(int lines, int columns) const;
  int proposed_start() const;
  // The labels of the last job laid out that were printed smaller than the rest, to fit.
  int last_shrunk() const { return shrunk_; }
  // Whether the last job was stopped while it was laid out (nothing was sent).
  bool last_stopped() const { return stopped_; }
  // The kind of the job that starts next (and its start cell).
  void state_job(JobKind kind, int start_cell = 1);
  // For a PDF file: the file the next job goes to has `suffix` before its ".pdf"
  // ("out.pdf" and "-zip-summary": "out-zip-summary.pdf"), so that a second document of
  // one print does not replace the first. Other destinations take it as any job.
  void write_next_beside(std::string suffix) { beside_ = std::move(suffix); }
  // The reason the last job sent nothing, once; empty when it went out or was stopped.
  std::string take_message() override;
  // Asked while a job is laid out in the program itself (when no process of its own can
  // be made for it); true stops it and nothing is sent (Ctrl-Esc).
  void set_stop_check(std::function<bool()> stop) { stop_ = std::move(stop); }

 private:
  void laid_out(const RenderResult& r);  // the ended job's layout is done: handed over, or told why not
  void hand_over();     // the PDF of the ended job to its destination
  void delivered();     // the destination has it: the next start cell is remembered
  // The file a job with `suffix` goes to (empty: the file itself); empty for other destinations.
  std::string file_beside(const std::string& suffix) const;

  OutputSettings settings_;
  platform::Printer* next_;
  LabelPositions positions_;
  std::optional<LabelStock> stock_;
  std::optional<FontMetrics> label_metrics_;  // of the label font (TRLFONT), loaded only to lay jobs out
  Offset offset_;
  std::string problem_;

  JobKind kind_ = JobKind::kDocument;
  int start_cell_ = 1;
  bool job_open_ = false;
  platform::Spool bytes_;    // the open job's report bytes
  std::string message_;
  std::function<bool()> stop_;
  int shrunk_ = 0;
  bool stopped_ = false;
  std::string file_error_;  // why the PDF file could not be written
  std::string beside_;      // the next job's suffix
  std::string job_path_;    // the file the ended job goes to

  // The ended job, while it is laid out and handed over.
  platform::ChildTask layout_;
  bool laying_out_ = false;
  platform::Spool pdf_;
  bool labels_job_ = false;
  int next_cell_ = 1;
  platform::JobStatus status_;  // for a file; for the wrapped printer, its failure to take the PDF
  bool with_next_ = false;      // the wrapped printer has the job
};

}  // namespace tagset::print
