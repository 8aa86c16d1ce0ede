#include "platform/calendar.h"

#include <chrono>

namespace tagset::platform {

namespace {

using std::chrono::sys_days;

sys_days day_zero() {
  return sys_days{std::chrono::year{1800} / std::chrono::December / std::chrono::day{28}};
}

}  // namespace

int64_t day_number(int year, int month, int day) {
  const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  return (date - day_zero()).count();
}

CivilDate date_of_day_number(int64_t n) {
  const std::chrono::year_month_day date{day_zero() + std::chrono::days{n}};
  return CivilDate{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day()))};
}

}  // namespace tagset::platform
