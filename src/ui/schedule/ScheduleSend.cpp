/*
 * Seeds the schedule dialog from the clock's local time and passes the chosen indices to the send
 * controller, turning the quarter index back into minutes.
 */
#include "ui/schedule/ScheduleSend.h"

#include "delivery/CSendController.h"
#include "platform/IClock.h"
#include "platform/IMessageBox.h"
#include "ui/schedule/CScheduleSendDlg.h"
#include "ui/schedule/ScheduleTexts.h"

int ScheduleSend(CSendController& controller, IClock& clock, QWidget* parent)
{
  const std::tm now = clock.LocalTime();
  controller.CancelSchedule();

  CScheduleChoice start;
  start.m_MonthIndex = now.tm_mon;
  start.m_DayIndex = now.tm_mday;
  start.m_HourIndex = now.tm_hour;
  // Cut down to the quarter: 09:47 gives 47 / 15 = 3, the ":45" item, and OK then hands on 3 * 15
  // = 45 minutes.
  start.m_QuarterIndex = now.tm_min / 15;
  CScheduleSendDlg dialog(FormatCurrentDate(now), start, parent);
  if (dialog.DoModal() != IDOK)
    return IDCANCEL;

  const CScheduleChoice& choice = dialog.GetChoice();
  controller.SetSchedule(choice.m_MonthIndex, choice.m_DayIndex, choice.m_HourIndex, choice.m_QuarterIndex * 15,
                         FormatScheduleStatus(choice.m_MonthText, choice.m_DayText, choice.m_HourText,
                                              choice.m_MinuteText));
  return IDOK;
}
