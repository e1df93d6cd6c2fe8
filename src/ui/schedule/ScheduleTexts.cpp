#include "ui/schedule/ScheduleTexts.h"

#include <cstdio>

namespace {

const char* const WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string FormatCurrentDate(const std::tm& now)
{
  // Written out here rather than by strftime or asctime, so that neither the locale
  // nor the C library's idea of the text can change it.
  char text[64];
  std::snprintf(text, sizeof text, "%s, %2d %s %d %02d:%02d:%02d", WEEKDAYS[((now.tm_wday % 7) + 7) % 7], now.tm_mday,
                MONTHS[((now.tm_mon % 12) + 12) % 12], now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

std::string FormatScheduleStatus(const std::string& monthText, const std::string& dayText,
                                 const std::string& hourText, const std::string& minuteText)
{
  return "Scheduled: " + monthText + " " + dayText + " " + hourText + minuteText;
}
