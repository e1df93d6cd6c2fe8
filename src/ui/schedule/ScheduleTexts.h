#pragma once

#include <array>
#include <ctime>
#include <string>

// The texts of the schedule command. They are English whatever the user's locale:
// the lists of the schedule dialog and the status line show the same words.

inline constexpr std::array<const char*, 12> SCHEDULE_MONTHS = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<const char*, 4> SCHEDULE_QUARTERS = {":00", ":15", ":30", ":45"};
inline constexpr int SCHEDULE_DAYS = 32;   // the day list runs from "0" to "31"
inline constexpr int SCHEDULE_HOURS = 24;  // the hour list from "0" to "23"

// "Thu,  5 Mar 2026 09:07:41": weekday, day of the month (two columns, a blank
// before a single digit), month, year and time, as the classic C time text gives them.
std::string FormatCurrentDate(const std::tm& now);

// "Scheduled: March 5 9:15": the texts of the chosen items; the hour and the
// quarter-hour item (which begins with ':') stand together.
std::string FormatScheduleStatus(const std::string& monthText, const std::string& dayText,
                                 const std::string& hourText, const std::string& minuteText);
