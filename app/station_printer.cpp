#include "app/station_printer.h"

#include "app/print_output.h"
#include "platform/printer_std.h"
#include "print/cups_printer.h"
#include "print/label_positions.h"
#include "print/stock_database.h"
#include "report/print_job.h"

namespace tagset::app {

StationPrinter::~StationPrinter() {
  if (pdf_output() == pdf_.get()) use_pdf_output(nullptr);
}

void StationPrinter::use(const print::StationSettings& s) {
  // The printers of the last settings go first: a job still handed over ends with them.
  use_pdf_output(nullptr);
  pdf_.reset();
  raw_.reset();
  if (s.to_queue)
    raw_ = std::make_unique<print::CupsPrinter>(s.queue, s.output.pdf);
  else
    raw_ = std::make_unique<platform::StandardPrinter>(s.trlprn);
  current_ = raw_.get();
  if (!s.output.pdf) return;
  // A queue is given the PDF as it is: CupsPrinter sends it as a PDF job.
  pdf_ = std::make_unique<print::ConvertingPrinter>(s.output, s.output.pdf_to_file ? nullptr : raw_.get(),
                                                     print::LabelPositions(print::LabelPositions::default_path()),
                                                     print::template_folders());
  // A long job takes seconds to lay out: Ctrl-Esc meanwhile stops it, as while it prints.
  pdf_->set_stop_check(report::stop_typed);
  use_pdf_output(pdf_.get());
  current_ = pdf_.get();
}

}  // namespace tagset::app
