#include "report/print_job.h"

#include "core/break_poll.h"
#include "core/errors.h"
#include "core/runtime.h"
#include "platform/free_memory.h"
#include "platform/key_codes.h"
#include "report/report_state.h"

namespace tagset::report {

namespace {

constexpr int kFirstLookMs = 100;  // a job done by then shows no window
constexpr int kPollMs = 50;        // then the keyboard is looked at this often
constexpr const char* kPrintingText = "PRINTING\nPress CTRL-ESC to Stop";

void show_window(bool shown) {
  if (rt().ui.wait_window) rt().ui.wait_window(shown ? kPrintingText : "");
}

JobEnd see_job_through(platform::Printer& printer) {
  ReportState& s = state();
  struct Through {
    ReportState& s;
    ~Through() { s.seeing_job_through = false; }
  } through{s};
  s.seeing_job_through = true;
  bool window = false;
  JobEnd end = s.job_write_failed ? JobEnd::kFailed : JobEnd::kPrinted;
  for (;;) {
    const platform::JobStatus st = printer.wait_job(window ? kPollMs : kFirstLookMs);
    if (st.state == platform::JobState::kIdle) break;
    if (st.state == platform::JobState::kRunning) {
      if (!window) {
        show_window(true);
        window = true;
      }
      if (stop_typed()) {
        printer.drop_job();
        end = JobEnd::kStopped;
        break;
      }
      poll_break();
      // The Program Stop screen, if it came and went, has put the screen back.
      if (rt().ui.flush_display) rt().ui.flush_display();
      continue;
    }
    if (window) {
      show_window(false);
      window = false;
    }
    if (ask_about_printer(st.device_error, printer.failure_reason()) == CriticalAnswer::kRetry) {
      printer.retry_job();
    } else {
      printer.drop_job();
      end = JobEnd::kFailed;
      break;
    }
  }
  if (window) show_window(false);
  return end;
}

// At the end of the program. When it ends from inside a job's wait (the Program
// Stop screen's Esc, a signal, Abort in the dialog) the job is given up: a command
// still running is ended. Otherwise the job is seen through as at a key wait.
void end_at_exit(platform::Printer& printer) {
  if (state().seeing_job_through) {
    printer.drop_job();
    return;
  }
  end_print_job();
}

}  // namespace

bool stop_typed() {
  platform::Terminal* t = rt().platform().terminal;
  if (t == nullptr) return false;
  while (t->key_waiting()) {
    uint16_t code = 0;
    if (t->read_key(0, &code) != platform::KeyWait::kKey) break;
    if (code == platform::keys::kCtrlEsc) return true;
  }
  return false;
}

CriticalAnswer ask_about_printer(uint8_t device_error, const std::string& reason) {
  CriticalError ce;
  ce.error = device_error;
  ce.device_name = "PRN     ";
  ce.reason = reason;
  const CriticalAnswer answer = rt().ui.critical_error ? rt().ui.critical_error(ce) : CriticalAnswer::kFail;
  if (answer == CriticalAnswer::kAbort) {
    set_error(71);
    end_program(kExitAborted);
  }
  return answer;
}

void begin_print_job(platform::Printer& printer) {
  ReportState& s = state();
  if (!s.job_hooks) {
    s.job_hooks = true;
    rt().print.end_job = end_print_job;
    rt().add_exit_step([&printer] { end_at_exit(printer); });
  }
  if (s.job_open) return;
  printer.begin_job();
  s.job_open = true;
  s.job_write_failed = false;
}

JobEnd end_print_job() {
  ReportState& s = state();
  platform::Printer* printer = rt().platform().printer;
  // A key wait inside the job's own wait (the Program Stop screen) leaves it be.
  if (!s.job_open || s.seeing_job_through || printer == nullptr) return JobEnd::kNoJob;
  s.job_open = false;
  printer->end_job();
  const JobEnd end = see_job_through(*printer);
  platform::give_back_free_memory();  // what the job took while it was made and handed over
  return end;
}

}  // namespace tagset::report
