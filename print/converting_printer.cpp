#include "print/converting_printer.h"

#include "platform/dos_error.h"
#include "print/file_replace.h"
#include "print/label_layout.h"
#include "print/paper.h"
#include "print/render.h"
#include "print/stock_database.h"

namespace tagset::print {

namespace {

constexpr platform::JobStatus kFailed{platform::JobState::kFailed, platform::dos::kDeviceNotReady};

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
  if (problem_.empty()) {
    std::string why;
    const Font& font = label_font(settings.font, &why);
    if (font.face != nullptr) {
      font_ = &font;
    } else {
      problem_ = why;
    }
  }
  if (problem_.empty() && !settings.pdf_to_file && next_ == nullptr) problem_ = "no printer to send the PDF to";
}

std::string ConvertingPrinter::labels_fit(int lines, int columns) const {
  if (!stock_ || font_ == nullptr) return problem_;
  return print::labels_fit(*stock_, lines, columns, font_->metrics);
}

platform::PrinterDestination ConvertingPrinter::destination() const {
  if (settings_.pdf_to_file || next_ == nullptr) return {false, job_path_.empty() ? settings_.path : job_path_};
  return next_->destination();
}

std::string ConvertingPrinter::failure_reason() const {
  if (settings_.pdf_to_file || next_ == nullptr) return file_error_;
  return next_->failure_reason();
}

ConvertingPrinter::~ConvertingPrinter() = default;

int ConvertingPrinter::proposed_start() const {
  if (!stock_) return 1;
  return positions_.next_cell(stock_->name, stock_->labels_per_sheet());
}

void ConvertingPrinter::state_job(JobKind kind, int start_cell) {
  kind_ = kind;
  start_cell_ = start_cell;
}

std::string ConvertingPrinter::file_beside(const std::string& suffix) const {
  if (!settings_.pdf_to_file) return "";
  const std::string& path = settings_.path;
  if (suffix.empty()) return path;
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return has_extension ? path.substr(0, dot) + suffix + path.substr(dot) : path + suffix + ".pdf";
}

std::string ConvertingPrinter::take_message() {
  std::string m;
  m.swap(message_);
  return m;
}

void ConvertingPrinter::begin_job() {
  // One job at a time: the last one is seen through first.
  while (wait_job(1000).state == platform::JobState::kRunning) {
  }
  drop_job();
  bytes_.clear();
  job_open_ = true;
}

platform::PrinterStatus ConvertingPrinter::write(const uint8_t* data, size_t length) {
  if (!job_open_) begin_job();
  if (length == 0 || !problem_.empty()) return platform::PrinterStatus{};  // a problem: the user was told
  bytes_.append(reinterpret_cast<const char*>(data), length);
  return platform::PrinterStatus{};
}

void ConvertingPrinter::end_job() {
  if (!job_open_) return;
  job_open_ = false;
  shrunk_ = 0;
  stopped_ = false;
  job_path_ = file_beside(beside_);
  beside_.clear();
  if (!problem_.empty()) {  // the user was told when the print started
    kind_ = JobKind::kDocument;
    return;
  }
  RenderRequest request;
  request.kind = kind_;
  request.stock = stock();
  request.start_cell = start_cell_;
  request.label_font = font_;
  request.offset = offset_;
  request.stop = stop_;
  if (kind_ == JobKind::kDocument) request.paper = system_paper();
  labels_job_ = kind_ == JobKind::kLabels;
  kind_ = JobKind::kDocument;  // the next job is stated anew
  start_cell_ = 1;
  RenderResult r = render_job(bytes_, request);
  bytes_.clear();
  message_ = r.error;  // this job's: an earlier job's message not taken is out of date
  shrunk_ = r.shrunk;
  stopped_ = r.stopped;
  if (!r.error.empty() || r.pdf.empty()) return;
  pdf_ = std::move(r.pdf);
  next_cell_ = r.next_cell;
  hand_over();
}

void ConvertingPrinter::hand_over() {
  status_ = platform::JobStatus{};
  if (settings_.pdf_to_file) {
    if (!replace_file(job_path_, pdf_, &file_error_,
                      settings_.own_file ? ReplaceTarget::kOwnFile : ReplaceTarget::kNamedByUser)) {
      status_ = kFailed;
      return;
    }
    delivered();
    return;
  }
  next_->begin_job();
  const platform::PrinterStatus st = next_->write(reinterpret_cast<const uint8_t*>(pdf_.data()), pdf_.size());
  next_->end_job();
  if (!st.ok) {
    next_->drop_job();
    status_ = platform::JobStatus{platform::JobState::kFailed, st.device_error};
    return;
  }
  with_next_ = true;
}

void ConvertingPrinter::delivered() {
  if (labels_job_ && stock_ && stock_->labels_per_sheet() > 1) positions_.remember(stock_->name, next_cell_);
  pdf_.clear();
  labels_job_ = false;
}

platform::JobStatus ConvertingPrinter::wait_job(int timeout_ms) {
  if (!with_next_) return status_;
  const platform::JobStatus st = next_->wait_job(timeout_ms);
  if (st.state == platform::JobState::kIdle) {
    with_next_ = false;
    delivered();
  }
  return st;
}

void ConvertingPrinter::retry_job() {
  if (with_next_) {
    next_->retry_job();
  } else if (status_.state == platform::JobState::kFailed && !pdf_.empty()) {
    hand_over();
  }
}

void ConvertingPrinter::drop_job() {
  if (with_next_) next_->drop_job();
  with_next_ = false;
  status_ = platform::JobStatus{};
  pdf_.clear();
  labels_job_ = false;
}

}  // namespace tagset::print
