#include "print/converting_printer.h"

#include <unistd.h>

#include "platform/dos_error.h"
#include "print/file_replace.h"
#include "print/paper.h"
#include "print/render.h"
#include "print/stock_database.h"

namespace tagset::print {

namespace {

platform::PrinterStatus not_ready() { return platform::PrinterStatus{false, platform::dos::kDeviceNotReady, 0}; }

}  // namespace

ConvertingPrinter::ConvertingPrinter(const OutputSettings& settings, platform::Printer* next, LabelPositions positions,
                                     const std::vector<std::string>& template_folders)
    : settings_(settings), next_(next), positions_(std::move(positions)) {
  problem_ = settings.problem;
  if (problem_.empty()) {
    const auto offset = parse_offset(settings.offset);
    if (!offset) {
      problem_ = "TRLOFFSET=\"" + settings.offset + "\" is not two lengths with units, as \"1.5mm -0.5mm\"";
    } else {
      offset_ = *offset;
    }
  }
  if (problem_.empty()) {
    StockLookup found = find_stock(settings.stock, template_folders);
    if (found.stock) {
      stock_ = std::move(found.stock);
    } else {
      problem_ = found.error;
    }
  }
  if (problem_.empty() && !settings.pdf_to_file && next_ == nullptr) problem_ = "no printer to send the PDF to";
}

ConvertingPrinter::~ConvertingPrinter() { discard_temp(); }

void ConvertingPrinter::discard_temp() {
  if (temp_fd_ >= 0) {
    ::close(temp_fd_);
    ::unlink(temp_.c_str());
    temp_fd_ = -1;
  }
}

int ConvertingPrinter::proposed_start() const {
  if (!stock_) return 1;
  return positions_.next_cell(stock_->name, stock_->labels_per_sheet());
}

void ConvertingPrinter::state_job(JobKind kind, int start_cell) {
  if (open_) end_job();
  kind_ = kind;
  start_cell_ = start_cell;
}

std::string ConvertingPrinter::take_message() {
  std::string m;
  m.swap(message_);
  return m;
}

platform::PrinterStatus ConvertingPrinter::write(const uint8_t* data, size_t length) {
  if (report_failure_) {
    report_failure_ = false;
    return delivery_;
  }
  if (length == 0) return platform::PrinterStatus{};
  if (!problem_.empty()) return platform::PrinterStatus{};  // the application was told; nothing is printed
  if (!open_ && settings_.pdf_to_file) {
    std::string error;
    temp_fd_ = open_beside(settings_.path, &temp_, &error);
    if (temp_fd_ < 0) return not_ready();
  }
  open_ = true;
  bytes_.append(reinterpret_cast<const char*>(data), length);
  return platform::PrinterStatus{};
}

void ConvertingPrinter::end_job() {
  if (!open_) {
    kind_ = JobKind::kDocument;
    return;
  }
  const std::string bytes = std::move(bytes_);
  bytes_.clear();
  open_ = false;
  RenderRequest request;
  request.kind = kind_;
  request.stock = stock();
  request.start_cell = start_cell_;
  request.offset = offset_;
  if (kind_ == JobKind::kDocument) request.paper = system_paper();
  kind_ = JobKind::kDocument;  // the next job is stated anew
  const RenderResult r = render_job(bytes, request);
  delivery_ = platform::PrinterStatus{};
  if (!r.error.empty() || r.pdf.empty()) {
    message_ = r.error;
    discard_temp();
    return;
  }
  if (settings_.pdf_to_file) {
    std::string error;
    const int fd = temp_fd_;
    temp_fd_ = -1;
    if (!finish_beside(fd, temp_, settings_.path, r.pdf, &error)) {
      delivery_ = not_ready();
      report_failure_ = true;
      message_ = "The PDF " + error;
      return;
    }
  } else {
    delivery_ = next_->write(reinterpret_cast<const uint8_t*>(r.pdf.data()), r.pdf.size());
    next_->end_job();
    if (!delivery_.ok) {
      delivery_.written = 0;
      report_failure_ = true;
      return;
    }
  }
  if (request.kind == JobKind::kLabels && stock_ && stock_->labels_per_sheet() > 1)
    positions_.remember(stock_->name, r.next_cell);
}

}  // namespace tagset::print
