// StationPrinter: the standard printer of the real program. It prints through the
// printer its settings name (a file, device or command through the standard printer,
// a queue of the system's spooler, with PDF laid out in front of either when PDF is
// asked for) and is built anew when PRINTER SETUP saves other settings, between jobs,
// so that the runtime keeps one printer throughout.
#pragma once
#include <memory>
#include <string>

#include "platform/printer.h"
#include "print/converting_printer.h"
#include "print/station_settings.h"

namespace tagset::app {

class StationPrinter final : public platform::Printer {
 public:
  explicit StationPrinter(const print::StationSettings& s) { use(s); }
  ~StationPrinter() override;
  StationPrinter(const StationPrinter&) = delete;
  StationPrinter& operator=(const StationPrinter&) = delete;
  // Builds the printers `s` names; the PDF output (pdf_output()) follows.
  void use(const print::StationSettings& s);

  void begin_job() override { current_->begin_job(); }
  platform::PrinterStatus write(const uint8_t* data, size_t length) override { return current_->write(data, length); }
  void end_job() override { current_->end_job(); }
  platform::JobStatus wait_job(int timeout_ms) override { return current_->wait_job(timeout_ms); }
  void retry_job() override { current_->retry_job(); }
  void drop_job() override { current_->drop_job(); }
  platform::PrinterDestination destination() const override { return current_->destination(); }
  std::string failure_reason() const override { return current_->failure_reason(); }
  std::string take_message() override { return current_->take_message(); }

 private:
  std::unique_ptr<platform::Printer> raw_;
  std::unique_ptr<print::ConvertingPrinter> pdf_;
  platform::Printer* current_ = nullptr;
};

}  // namespace tagset::app
