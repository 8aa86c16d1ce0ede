#include "print/print_queues.h"

#include <cups/cups.h>

#include <algorithm>

#include "print/cups_ipp.h"

namespace tagset::print {

namespace {

std::string option(const cups_dest_t& d, const char* name) {
  const char* v = cupsGetOption(name, d.num_options, d.options);
  return v != nullptr ? v : "";
}

std::string state_word(const std::string& state) {
  if (state == "4") return "printing";
  if (state == "5") return "stopped";
  return "idle";
}

}  // namespace

std::vector<PrintQueue> system_queues(std::string* error) {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<PrintQueue> out;
  for (int i = 0; i < n; ++i) {
    const cups_dest_t& d = dests[i];
    if (d.instance != nullptr) continue;  // an lpoptions instance: the queue is listed itself
    PrintQueue q;
    q.name = d.name;
    q.is_default = d.is_default != 0;
    q.state = state_word(option(d, "printer-state"));
    // The list of destinations leaves the spooler's message out: the queue is asked.
    const QueueState state = queue_state(q.name);
    if (state.known) {
      q.state = state.stopped ? "stopped" : q.state;
      q.message = state.accepting ? state.message : state.words();
    }
    q.info = option(d, "printer-info");
    if (q.info == q.name) q.info.clear();  // lpadmin's default says nothing more
    out.push_back(std::move(q));
  }
  cupsFreeDests(n, dests);
  if (out.empty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && error != nullptr) *error = cupsLastErrorString();
  std::sort(out.begin(), out.end(), [](const PrintQueue& a, const PrintQueue& b) { return a.name < b.name; });
  return out;
}

}  // namespace tagset::print
