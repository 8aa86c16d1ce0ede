// Clock: local date and time, a monotonic tick count and waiting.
// SystemClock reads the real clock; ManualClock is set and advanced by tests.
#pragma once
#include <cstdint>
#include <mutex>

namespace tagset::platform {

// A local date and time as DOS reports it.
struct DateTime {
  int year = 1990, month = 1, day = 1;             // 1980..2099, 1..12, 1..31
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;
  // Milliseconds from an arbitrary start; never goes backwards.
  virtual uint64_t monotonic_ms() = 0;
  // Waits at least `ms` milliseconds (a ManualClock advances its time instead).
  virtual void sleep_ms(uint32_t ms) = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime now() override;
  uint64_t monotonic_ms() override;
  void sleep_ms(uint32_t ms) override;
};

// A clock under the control of tests: time moves only when told to or when slept on.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime start = {}) : now_(start) {}
  DateTime now() override;
  uint64_t monotonic_ms() override;
  void sleep_ms(uint32_t ms) override { advance_ms(ms); }
  void set(DateTime t);
  void advance_ms(uint64_t ms);
  uint64_t slept_ms() const { return slept_; }

 private:
  std::mutex mu_;
  DateTime now_;
  uint64_t mono_ = 0;
  uint64_t slept_ = 0;
};

}  // namespace tagset::platform
