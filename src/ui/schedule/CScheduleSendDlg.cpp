/*
 * Builds the Schedule Send dialog: a date label and four choice lists for month, day, hour and
 * quarter-hour, each started at the index the caller passes. The lists are the only state. OnOK
 * copies each list's index and item text into m_Choice, which the caller reads through GetChoice
 * after the dialog closes.
 */
#include "ui/schedule/CScheduleSendDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/schedule/ScheduleTexts.h"
#include "ui/settings/DialogControls.h"

namespace {

// Gives the items "0" to count-1, so an item's index equals its number: day 5 is index 5. This is
// what lets the caller pass tm_mday and tm_hour straight in as indices.
QStringList Numbers(int count)
{
  QStringList items;
  for (int i = 0; i < count; ++i)
    items << QString::number(i);
  return items;
}

// Takes any range of C strings, since the month and quarter arrays differ in size; each string
// becomes one item, in its array order.
QStringList Texts(const auto& texts)
{
  QStringList items;
  for (const char* text : texts)
    items << QString::fromUtf8(text);
  return items;
}

}  // namespace

CScheduleSendDlg::CScheduleSendDlg(const std::string& currentDate, const CScheduleChoice& start, QWidget* parent)
    : CModalDialog(QStringLiteral("Schedule Send"), parent)
{
  auto* date = new QLabel(QString::fromStdString(currentDate), this);
  date->setObjectName("currentDate");
  m_pMonth = MakeChoiceList("month", Texts(SCHEDULE_MONTHS), start.m_MonthIndex, this);
  m_pDay = MakeChoiceList("day", Numbers(SCHEDULE_DAYS), start.m_DayIndex, this);
  m_pHour = MakeChoiceList("hour", Numbers(SCHEDULE_HOURS), start.m_HourIndex, this);
  m_pMinute = MakeChoiceList("minute", Texts(SCHEDULE_QUARTERS), start.m_QuarterIndex, this);

  auto* moment = new QHBoxLayout;
  moment->addWidget(m_pMonth);
  moment->addWidget(m_pDay);
  moment->addWidget(m_pHour);
  moment->addWidget(m_pMinute);
  moment->addStretch(1);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Current Date and Time:"), this), 0, 0);
  grid->addWidget(date, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Scheduled Send Time:"), this), 1, 0);
  grid->addLayout(moment, 1, 1);
  grid->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  // The gap above the buttons is one label height, so it follows the font in use.
  layout->addSpacing(date->sizeHint().height());
  AddButtons(layout, QStringLiteral("OK"), QStringLiteral("Cancel"));
  SetTabOrder({m_pMonth, m_pDay, m_pHour, m_pMinute, m_pOkButton, m_pCancelButton});
}

bool CScheduleSendDlg::OnOK()
{
  m_Choice.m_DayIndex = m_pDay->currentIndex();
  m_Choice.m_HourIndex = m_pHour->currentIndex();
  m_Choice.m_QuarterIndex = m_pMinute->currentIndex();
  m_Choice.m_MonthIndex = m_pMonth->currentIndex();
  m_Choice.m_DayText = m_pDay->currentText().toStdString();
  m_Choice.m_HourText = m_pHour->currentText().toStdString();
  m_Choice.m_MinuteText = m_pMinute->currentText().toStdString();
  m_Choice.m_MonthText = m_pMonth->currentText().toStdString();
  return true;
}
