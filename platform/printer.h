// Printer: the standard printer device (DOS handle 4).
// A write either succeeds whole or fails with a device error number (0 to 12,
// as the critical-error dialog shows them: 2 not ready, 9 out of paper, ...).
// A failed write may have taken the first `written` bytes; a retry sends the rest.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tagset::platform {

struct PrinterStatus {
  bool ok = true;
  uint8_t device_error = 0;  // valid when !ok
  size_t written = 0;        // when !ok: bytes the device took before it failed
};

class Printer {
 public:
  virtual ~Printer() = default;
  virtual PrinterStatus write(const uint8_t* data, size_t length) = 0;
  // Ends the current print job (the program is about to wait for a key, or is ending).
  virtual void end_job() = 0;
};

}  // namespace tagset::platform
