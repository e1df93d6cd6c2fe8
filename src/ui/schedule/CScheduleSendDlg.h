#pragma once

#include <string>

#include "ui/settings/CModalDialog.h"

class QComboBox;

// What the user chose in the schedule dialog: the index of each list's item
// (month 0 = January, day and hour as their numbers, quarter 0 to 3) and the
// item's text, which the status line shows.
struct CScheduleChoice
{
  int m_MonthIndex = -1;
  int m_DayIndex = -1;
  int m_HourIndex = -1;
  int m_QuarterIndex = -1;
  std::string m_MonthText;
  std::string m_DayText;
  std::string m_HourText;
  std::string m_MinuteText;
};

// "Schedule Send": shows the current date and time and lets the user pick a month,
// day, hour and quarter-hour. The lists start at the positions given.
class CScheduleSendDlg : public CModalDialog
{
  Q_OBJECT

public:
  CScheduleSendDlg(const std::string& currentDate, const CScheduleChoice& start, QWidget* parent = nullptr);

  // The lists' items when OK was pressed.
  const CScheduleChoice& GetChoice() const { return m_Choice; }

protected:
  bool OnOK() override;

private:
  CScheduleChoice m_Choice;
  QComboBox* m_pMonth = nullptr;
  QComboBox* m_pDay = nullptr;
  QComboBox* m_pHour = nullptr;
  QComboBox* m_pMinute = nullptr;
};
