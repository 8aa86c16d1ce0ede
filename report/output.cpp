#include "report/output.h"

#include <algorithm>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/open_files.h"
#include "core/runtime.h"
#include "platform/dos_error.h"
#include "report/print_job.h"
#include "report/report_format.h"
#include "report/report_state.h"

namespace tagset::report {

ReportState& state() { return rt().layer<ReportState>(); }

namespace {

void fail_with(platform::DosError e, platform::DosError extended = 0, std::string_view path = {}) {
  set_dos_error(e, extended);
  set_error(error_for_dos(e, extended, path));
}

// The printer's device errors are answered by the user: Retry sends what the
// device did not take, Ignore counts the write as done, Fail fails it with the
// device error, Abort ends the program.
bool write_printer(const uint8_t* bytes, size_t length) {
  platform::Printer* printer = rt().platform().printer;
  if (printer == nullptr) {
    fail_with(platform::dos::kInvalidHandle);
    return false;
  }
  begin_print_job(*printer);
  while (true) {
    const platform::PrinterStatus st = printer->write(bytes, length);
    if (st.ok) return true;
    const size_t taken = std::min(st.written, length);
    bytes += taken;
    length -= taken;
    switch (ask_about_printer(st.device_error, printer->failure_reason())) {
      case CriticalAnswer::kRetry:
        continue;
      case CriticalAnswer::kIgnore:
        state().job_write_failed = true;  // counted as done, but not printed
        return true;
      default:
        state().job_write_failed = true;
        // The device error becomes the DOS error; error 0 (write protected) would read
        // as success, so it fails as a short write does.
        fail_with(st.device_error != platform::dos::kOk ? st.device_error : platform::dos::kAccessDenied);
        return false;
    }
  }
}

FileOutput* file_for(int16_t handle) {
  ReportState& s = state();
  const int index = handle - kFirstFileHandle;
  if (index < 0 || index >= static_cast<int>(s.files.size()) || !s.files[index].in_use) return nullptr;
  return &s.files[index];
}

std::string trim(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  const size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

bool write_output(int16_t handle, const uint8_t* bytes, size_t length) {
  if (handle == kPrinterHandle) return write_printer(bytes, length);
  FileOutput* f = file_for(handle);
  platform::FileSystem* fs = rt().platform().files;
  if (f == nullptr || fs == nullptr) {
    fail_with(platform::dos::kInvalidHandle);
    return false;
  }
  size_t put = 0;
  const platform::DosError e = fs->write_at(f->fs, f->position, bytes, length, &put);
  f->position += put;
  if (e != platform::dos::kOk) {
    fail_with(e);
    return false;
  }
  if (put < length) {
    fail_with(platform::dos::kAccessDenied);
    return false;
  }
  return true;
}

int16_t open_file_output(std::string_view device, uint8_t* control) {
  platform::FileSystem* fs = rt().platform().files;
  if (fs == nullptr) {
    fail_with(platform::dos::kAccessDenied);
    return kPrinterHandle;
  }
  const bool append = !device.empty() && device[0] == '+';
  const std::string name = trim(append ? device.substr(1) : device);
  // A file that is open already is not touched: creating it again would empty it
  // under its other user.
  const std::string path = fs->full_path(name);
  if (find_open_file_by_path(path) != nullptr) {
    set_error(51);
    return kPrinterHandle;
  }
  platform::Handle h = -1;
  uint64_t position = 0;
  if (append && fs->open(name, platform::Access::kWrite, platform::Share::kDenyNone, &h) == platform::dos::kOk) {
    if (fs->size(h, &position) != platform::dos::kOk) position = 0;
  } else {
    h = -1;
    const platform::DosError e = fs->create(name, platform::Share::kDenyNone, &h);
    if (e != platform::dos::kOk) {
      fail_with(e, fs->extended_error(), name);
      return kPrinterHandle;
    }
  }
  set_dos_error(platform::dos::kOk);

  ReportState& s = state();
  size_t index = 0;
  while (index < s.files.size() && s.files[index].in_use) ++index;
  if (index + kFirstFileHandle > 0x7FFF) fatal_error("", 8);
  if (index == s.files.size()) s.files.emplace_back();
  s.files[index] = FileOutput{true, h, position, path, control};
  register_open_file(OpenFile{.handle = h, .kind = "RPT", .path = path, .owner = control});
  if (!s.files_exit_step) {
    s.files_exit_step = true;
    rt().add_exit_step(close_all_report_files);
  }
  return static_cast<int16_t>(kFirstFileHandle + index);
}

void close_file_output(int16_t handle) {
  FileOutput* f = file_for(handle);
  if (f == nullptr) return;
  if (platform::FileSystem* fs = rt().platform().files) fs->close(f->fs);
  unregister_open_file(f->fs);
  *f = FileOutput{};
}

void close_all_report_files() {
  for (FileOutput& f : state().files) {
    if (!f.in_use) continue;
    if (platform::FileSystem* fs = rt().platform().files) fs->close(f.fs);
    unregister_open_file(f.fs);
    put_u16(f.control, 0xFFFF);
    f = FileOutput{};
  }
}

}  // namespace tagset::report
