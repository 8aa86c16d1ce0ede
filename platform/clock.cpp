#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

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

namespace {

// Days from 1 January 1970 for a civil date, and back (proleptic Gregorian).
int64_t days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

}  // namespace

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
  int64_t total = (((days_from_civil(now_.year, now_.month, now_.day) * 24 + now_.hour) * 60 + now_.minute) * 60 +
                   now_.second) * 1000 + now_.hundredths * 10 + static_cast<int64_t>(ms);
  const int64_t day_ms = 86400000;
  int64_t days = total / day_ms;
  int64_t rest = total % day_ms;
  civil_from_days(days, &now_.year, &now_.month, &now_.day);
  now_.hour = static_cast<int>(rest / 3600000);
  now_.minute = static_cast<int>(rest / 60000 % 60);
  now_.second = static_cast<int>(rest / 1000 % 60);
  now_.hundredths = static_cast<int>(rest % 1000 / 10);
}

}  // namespace tagset::platform
