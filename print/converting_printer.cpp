#include "print/converting_printer.h"

#include <cstdio>

#include "platform/dos_error.h"
#include "print/file_replace.h"
#include "print/font_facts.h"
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
    FontFacts font = label_font_facts(settings.font);
    if (font.metrics) {
      label_metrics_ = font.metrics;
    } else {
      problem_ = font.error;
    }
  }
  if (problem_.empty() && !settings.pdf_to_file && next_ == nullptr) problem_ = "no printer to send the PDF to";
}

std::string ConvertingPrinter::labels_fit(int lines, int columns) const {
  if (!stock_ || !label_metrics_) return problem_;
  return print::labels_fit(*stock_, lines, columns, *label_metrics_);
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
  bytes_.append(data, length);  // a job that cannot be kept is told of when it ends
  return platform::PrinterStatus{};
}

namespace {

// A layout's result as the process that made it sends it back.
std::string encoded(const RenderResult& r) {
  return std::to_string(r.pages) + " " + std::to_string(r.labels) + " " + std::to_string(r.next_cell) + " " +
         std::to_string(r.shrunk) + " " + (r.stopped ? "1" : "0") + "\n" + r.error;
}

RenderResult decoded(const std::string& text) {
  RenderResult r;
  int stopped = 0;
  if (std::sscanf(text.c_str(), "%d %d %d %d %d", &r.pages, &r.labels, &r.next_cell, &r.shrunk, &stopped) != 5) {
    r.pages = 0;
    r.error = "The PDF could not be made: its layout sent back no result";
    return r;
  }
  r.stopped = stopped != 0;
  const size_t line = text.find('\n');
  if (line != std::string::npos) r.error = text.substr(line + 1);
  return r;
}

}  // namespace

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
  request.offset = offset_;
  request.stop = stop_;
  if (kind_ == JobKind::kDocument) request.paper = system_paper();
  labels_job_ = kind_ == JobKind::kLabels;
  kind_ = JobKind::kDocument;  // the next job is stated anew
  start_cell_ = 1;
  pdf_.clear();
  message_.clear();  // this job's message: an earlier job's not taken is out of date
  if (bytes_.spoiled()) {
    message_ = bytes_.error();
    bytes_.clear();
    return;
  }
  // The job is laid out in a process of its own, which sends the PDF as cairo makes
  // it: the fonts, cairo and all they take go with that process, and the program is
  // left as small as it was. The program meanwhile waits for it as for any printer
  // (Ctrl-Esc stops it).
  const bool started = layout_.start([this, request](const platform::ChildTask::Output& out) {
    RenderRequest there = request;
    there.stop = nullptr;
    there.out = out;
    there.label_font = &label_font(settings_.font);
    return encoded(render_job(bytes_of(bytes_), there));
  });
  if (started) {
    laying_out_ = true;
    status_ = platform::JobStatus{platform::JobState::kRunning, 0};
    return;
  }
  // No process to be had: the job is laid out here.
  request.out = [this](std::string_view piece) { return pdf_.append(piece); };
  request.label_font = &label_font(settings_.font);
  laid_out(render_job(bytes_of(bytes_), request));
}

void ConvertingPrinter::laid_out(const RenderResult& r) {
  status_ = platform::JobStatus{};
  // A spool that could not keep the job or its PDF says more than what cairo made of it.
  message_ = bytes_.spoiled() ? bytes_.error() : pdf_.spoiled() ? pdf_.error() : r.error;
  bytes_.clear();
  shrunk_ = r.shrunk;
  stopped_ = r.stopped;
  if (!message_.empty() || r.pages == 0) {
    pdf_.clear();
    return;
  }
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
  platform::PrinterStatus st;
  for (uint64_t at = 0; st.ok && at < pdf_.size();) {
    const std::string_view piece = pdf_.read(at);
    if (piece.empty()) break;  // the spool could not be read: said below
    st = next_->write(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    at += piece.size();
  }
  next_->end_job();
  if (pdf_.spoiled()) message_ = pdf_.error();
  const std::string kept = next_->take_message();  // the wrapped printer could not keep it
  if (message_.empty()) message_ = kept;
  if (!st.ok || !message_.empty()) {
    next_->drop_job();
    status_ = st.ok ? platform::JobStatus{} : platform::JobStatus{platform::JobState::kFailed, st.device_error};
    if (st.ok) drop_job();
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
  if (laying_out_) {
    const auto st = layout_.wait(timeout_ms, [this](std::string_view piece) { return pdf_.append(piece); });
    if (st == platform::ChildTask::State::kRunning) return status_;
    laying_out_ = false;
    if (st == platform::ChildTask::State::kDone) {
      laid_out(decoded(layout_.result()));
    } else {
      RenderResult failed;
      failed.error = "The PDF could not be made: its layout " + layout_.failure();
      laid_out(failed);
    }
    timeout_ms = 0;  // the time was the layout's
  }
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
  if (laying_out_) {  // stopped while it was laid out: nothing is sent
    layout_.stop();
    laying_out_ = false;
    stopped_ = true;
    bytes_.clear();
  }
  if (with_next_) next_->drop_job();
  with_next_ = false;
  status_ = platform::JobStatus{};
  pdf_.clear();
  labels_job_ = false;
}

}  // namespace tagset::print
