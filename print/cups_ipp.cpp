#include "print/cups_ipp.h"

#include <cups/cups.h>

namespace tagset::print {

std::string QueueState::words() const {
  std::string w = stopped ? "stopped" : accepting ? "" : "not accepting jobs";
  if (!message.empty()) w += (w.empty() ? "" : ": ") + message;
  return w;
}

QueueState queue_state(const std::string& queue) {
  QueueState q;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* r = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  if (r == nullptr) return q;
  q.known = true;
  if (ipp_attribute_t* a = ippFindAttribute(r, "printer-state", IPP_TAG_ENUM))
    q.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
  if (ipp_attribute_t* a = ippFindAttribute(r, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
    q.accepting = ippGetBoolean(a, 0) != 0;
  if (ipp_attribute_t* a = ippFindAttribute(r, "printer-state-message", IPP_TAG_TEXT)) {
    const char* m = ippGetString(a, 0, nullptr);
    if (m != nullptr) q.message = m;
  }
  ippDelete(r);
  return q;
}

}  // namespace tagset::print
