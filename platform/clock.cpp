#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/calendar.h"

namespace tagset::platform {

DateTime SystemClock::now() {
  const auto t = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&secs, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms / 10)};
}

uint64_t SystemClock::monotonic_ms() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void SystemClock::sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

DateTime ManualClock::now() {
  std::lock_guard<std::mutex> lock(mu_);
  return now_;
}

uint64_t ManualClock::monotonic_ms() {
  std::lock_guard<std::mutex> lock(mu_);
  return mono_;
}

void ManualClock::set(DateTime t) {
  std::lock_guard<std::mutex> lock(mu_);
  now_ = t;
}

void ManualClock::advance_ms(uint64_t ms) {
  std::lock_guard<std::mutex> lock(mu_);
  mono_ += ms;
  slept_ += ms;
  int64_t total = (((day_number(now_.year, now_.month, now_.day) * 24 + now_.hour) * 60 + now_.minute) * 60 +
                   now_.second) * 1000 + now_.hundredths * 10 + static_cast<int64_t>(ms);
  const int64_t day_ms = 86400000;
  int64_t days = total / day_ms;
  int64_t rest = total % day_ms;
  const CivilDate date = date_of_day_number(days);
  now_.year = date.year;
  now_.month = date.month;
  now_.day = date.day;
  now_.hour = static_cast<int>(rest / 3600000);
  now_.minute = static_cast<int>(rest / 60000 % 60);
  now_.second = static_cast<int>(rest / 1000 % 60);
  now_.hundredths = static_cast<int>(rest % 1000 / 10);
}

}  // namespace tagset::platform
