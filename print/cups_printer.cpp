#include "print/cups_printer.h"

#include <cups/cups.h>
#include <time.h>

#include <algorithm>

#include "platform/dos_error.h"
#include "print/cups_ipp.h"

namespace tagset::print {

namespace {

constexpr int kLookEveryMs = 100;

uint64_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

void sleep_ms(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// One attribute of a response: its text, or its first integer as text; empty when missing.
std::string text_of(ipp_t* response, const char* name) {
  ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
  if (a == nullptr) return "";
  std::string out;
  for (int i = 0; i < ippGetCount(a); ++i) {
    const char* s = ippGetString(a, i, nullptr);
    if (s == nullptr) continue;
    if (!out.empty()) out += ", ";
    out += s;
  }
  return out;
}

int integer_of(ipp_t* response, const char* name, int otherwise) {
  ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
  return a != nullptr ? ippGetInteger(a, 0) : otherwise;
}

ipp_t* ask(ipp_op_t op, const std::string& uri_kind, const char* path, const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, path, name.c_str());
  ipp_t* request = ippNewRequest(op);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uri_kind.c_str(), nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, bool pdf) : queue_(std::move(queue)), pdf_(pdf) {}

CupsPrinter::~CupsPrinter() = default;

platform::PrinterDestination CupsPrinter::destination() const {
  const std::string& name = !destination_.empty() ? destination_ : queue_;
  return {false, name.empty() ? "the default queue" : "queue " + name};
}

void CupsPrinter::begin_job() {
  // One job at a time: the last one is seen through first.
  while (wait_job(1000).state == platform::JobState::kRunning) {
  }
  status_ = platform::JobStatus{};
  job_id_ = 0;
  spool_.clear();
  job_open_ = true;
}

platform::PrinterStatus CupsPrinter::write(const uint8_t* data, size_t length) {
  if (!job_open_) begin_job();
  spool_.append(data, length);
  return platform::PrinterStatus{};
}

void CupsPrinter::end_job() {
  if (!job_open_) return;
  job_open_ = false;
  if (spool_.ended(&message_)) submit();
}

std::string CupsPrinter::take_message() {
  std::string m;
  m.swap(message_);
  return m;
}

void CupsPrinter::fail(const std::string& why) {
  status_ = platform::JobStatus{platform::JobState::kFailed, platform::dos::kDeviceNotReady};
  reason_ = why;
}

void CupsPrinter::submit() {
  reason_.clear();
  job_id_ = 0;
  destination_ = queue_;
  if (destination_.empty()) {
    // The user's default (lpoptions -d) before the system's, as lp and the queue list have it.
    cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (d != nullptr) destination_ = d->name;
    cupsFreeDests(d != nullptr ? 1 : 0, d);
    if (destination_.empty()) return fail("there is no default printer queue: choose one in PRINTER SETUP");
  }
  const std::string& q = destination_;
  const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, q.c_str(), "TAGSET", 0, nullptr);
  if (id == 0) {
    const std::string words = queue_state(q).words();
    return fail(q + ": " + (words.empty() ? cupsLastErrorString() : words));
  }
  job_id_ = id;
  const char* format = pdf_ ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, q.c_str(), id, "TAGSET", format, 1) == HTTP_STATUS_CONTINUE;
  for (uint64_t at = 0; sent && at < spool_.size();) {
    const std::string_view piece = spool_.read(at);
    sent = !piece.empty() && cupsWriteRequestData(CUPS_HTTP_DEFAULT, piece.data(), piece.size()) == HTTP_STATUS_CONTINUE;
    at += piece.size();
  }
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, q.c_str()) == IPP_STATUS_OK;
  if (!sent || !finished) {
    const std::string why = spool_.spoiled() ? spool_.error() : cupsLastErrorString();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, q.c_str(), id, 0);
    job_id_ = 0;
    return fail(q + ": the job could not be handed over (" + why + ")");
  }
  status_ = platform::JobStatus{platform::JobState::kRunning, 0};
}

void CupsPrinter::look() {
  ipp_t* r = ask(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "/jobs/%s", std::to_string(job_id_));
  if (r == nullptr) return fail(destination_ + ": the print system does not answer (" + cupsLastErrorString() + ")");
  const int state = integer_of(r, "job-state", IPP_JSTATE_PENDING);
  const std::string job_message = text_of(r, "job-printer-state-message");
  ippDelete(r);
  if (state == IPP_JSTATE_COMPLETED) {
    status_ = platform::JobStatus{};
    job_id_ = 0;
    spool_.clear();  // printed: the memory and the file go back
    return;
  }
  if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_STOPPED) {
    const char* what = state == IPP_JSTATE_CANCELED ? "the job was cancelled"
                       : state == IPP_JSTATE_ABORTED ? "the job was aborted"
                                                     : "the job was stopped";
    if (state != IPP_JSTATE_STOPPED) job_id_ = 0;  // gone from the queue: a retry sends it anew
    return fail(destination_ + ": " + what + (job_message.empty() ? "" : ": " + job_message));
  }
  const QueueState queue = queue_state(destination_);
  if (queue.stopped) return fail(destination_ + ": " + queue.words());
}

platform::JobStatus CupsPrinter::wait_job(int timeout_ms) {
  const uint64_t until = now_ms() + static_cast<uint64_t>(std::max(timeout_ms, 0));
  while (status_.state == platform::JobState::kRunning) {
    look();
    const uint64_t now = now_ms();
    if (status_.state != platform::JobState::kRunning || now >= until) break;
    sleep_ms(static_cast<int>(std::min<uint64_t>(until - now, kLookEveryMs)));
  }
  return status_;
}

void CupsPrinter::retry_job() {
  if (status_.state != platform::JobState::kFailed) return;
  if (job_id_ != 0) {
    status_ = platform::JobStatus{platform::JobState::kRunning, 0};  // still there: looked at again
    return;
  }
  submit();
}

void CupsPrinter::drop_job() {
  if (job_id_ != 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_id_, 0);
  job_id_ = 0;
  status_ = platform::JobStatus{};
  spool_.clear();
}

}  // namespace tagset::print
