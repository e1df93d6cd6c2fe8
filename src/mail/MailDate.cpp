/*
 * Formats a time as a mail Date header value in local time, using fixed English day and month
 * names.
 */
#include "mail/MailDate.h"

#include <cstdio>

std::string FormatMailDate(std::time_t date)
{
  static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct tm local {};
  localtime_r(&date, &local);
  // tm_gmtoff is in seconds east of UTC. For example, 7200 gives 120 minutes, printed "+0200";
  // -19800 gives -330, printed "-0530".
  const long offset = local.tm_gmtoff / 60;
  const long absOffset = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", DAYS[local.tm_wday % 7],
                local.tm_mday, MONTHS[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
  return text;
}
