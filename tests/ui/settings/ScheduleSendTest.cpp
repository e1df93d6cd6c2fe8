/*
 * Tests the schedule-send command and its dialog. CControllerFixture wires a CSendController to
 * fakes for its host, message box, status line, timers, deliveries, clock and mail senders.
 * RunScheduleSend queues a callback that finds the modal dialog ScheduleSend opens and hands it to
 * the test, then returns ScheduleSend's result. The tests check the current date text, the lists
 * and their starting items, and the schedule, timer and status text the controller holds
 * afterwards. cleanup puts Qt's and the C runtime's locale back to C, because one test switches
 * both to German.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <clocale>
#include <functional>

#include "DialogTestSupport.h"
#include "delivery/CSendController.h"
#include "ui/schedule/CScheduleSendDlg.h"
#include "ui/schedule/ScheduleSend.h"
#include "ui/schedule/ScheduleTexts.h"
#include "unit/delivery/SendControllerFakes.h"

namespace {

// A send controller with nothing behind it but its timers and status line.
struct CControllerFixture
{
  CFakeSendHost m_Host;
  CScriptedMessageBox m_MessageBox;
  CRecordingStatusLine m_StatusLine;
  CFakeTimerHost m_Timers;
  CScriptedDeliveryRunner m_Deliveries;
  CFakeClock m_Clock;
  CFakeMailSenders m_MailSenders;
  // Declared last: members are built in declaration order, so every fake passed by reference
  // exists before the controller does.
  CSendController m_Controller{m_Host, m_MessageBox, m_StatusLine, m_Timers, m_Deliveries, m_Clock, m_MailSenders};
};

// The month is zero-based, as tm_mon is, while the year is the calendar year. LocalMoment(2026, 2,
// 5, ...) is 5 March 2026.
std::tm LocalMoment(int year, int month, int day, int hour, int minute, int second)
{
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  // With -1, mktime itself decides whether daylight saving time applies.
  moment.tm_isdst = -1;
  // mktime normalises the fields and fills in the weekday, which the date text needs (5 March 2026
  // comes out as Thu).
  std::mktime(&moment);
  return moment;
}

// Runs the command while answer deals with the dialog it opens.
int RunScheduleSend(CControllerFixture& fixture, const std::function<void(QDialog&)>& answer)
{
  // The zero-delay callback runs when events are next processed, which happens while ScheduleSend
  // waits on its dialog. If no modal dialog is active at that point, the test aborts.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr)
      qFatal("the schedule dialog did not open");
    answer(*dialog);
  });
  return ScheduleSend(fixture.m_Controller, fixture.m_Clock, nullptr);
}

}  // namespace

class ScheduleSendTest : public QObject
{
  Q_OBJECT

private slots:
  void init() { m_pHome = std::make_unique<CTestHome>(); }
  void cleanup()
  {
    m_pHome.reset();
    // Restores the locales the German test sets, so later tests format in C.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
  }

  void TheCurrentDateReadsLikeTheClassicTimeText_data()
  {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("text");
    // A one-digit day is padded with a blank to two characters, which leaves two blanks after the
    // comma; the hour keeps its leading zero.
    QTest::newRow("a day below 10 has two blanks after the comma") << 5 << 9 << "Thu,  5 Mar 2026 09:07:03";
    QTest::newRow("a day of two digits") << 19 << 23 << "Thu, 19 Mar 2026 23:07:03";
  }

  void TheCurrentDateReadsLikeTheClassicTimeText()
  {
    QFETCH(int, day);
    QFETCH(int, hour);
    // Month argument 2 is March, matching the expected "Mar".
    QTEST(QString::fromStdString(FormatCurrentDate(LocalMoment(2026, 2, day, hour, 7, 3))), "text");
  }

  void TheDialogStartsAtThePresentQuarterHourAndOkSetsTheSchedule()
  {
    // The user's locale has its own month and day names; the texts stay English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both Qt's default locale and the C runtime's are switched; the expected texts at 219 and 220
    // stay English anyway.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    CControllerFixture fixture;
    // 9:29:41 lies in the quarter starting at :15, so the minute list starts on its second item.
    std::tm now = LocalMoment(2026, 2, 5, 9, 29, 41);
    fixture.m_Clock.m_Now = std::mktime(&now);
    QString shownDate;
    QStringList startItems;
    const int result = RunScheduleSend(fixture, [&](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Schedule Send"));
      shownDate = Control<QLabel>(dialog, "currentDate")->text();
      for (const char* name : {"month", "day", "hour", "minute"})
        startItems << Control<QComboBox>(dialog, name)->currentText();
      // Hour item 14 is "14" and minute item 3 is ":45", so the schedule becomes 14:45 on the
      // unchanged 5 March.
      Control<QComboBox>(dialog, "hour")->setCurrentIndex(14);
      Control<QComboBox>(dialog, "minute")->setCurrentIndex(3);
      ClickOk(dialog);
    });

    QCOMPARE(result, int(IDOK));
    QCOMPARE(shownDate, QStringLiteral("Thu,  5 Mar 2026 09:29:41"));
    QCOMPARE(startItems, QStringList({"March", "5", "9", ":15"}));
    const CSendController& controller = fixture.m_Controller;
    // Choosing a time in the dialog gives the personalized schedule state.
    QCOMPARE(controller.m_ScheduleState, int(SCH_PERSONALIZED));
    // The month is stored zero-based: 2 is March.
    QCOMPARE(controller.m_ScheduleMonth, 2);
    QCOMPARE(controller.m_ScheduleDay, 5);
    QCOMPARE(controller.m_ScheduleHour, 14);
    QCOMPARE(controller.m_ScheduleMinute, 45);
    // The schedule timer runs with an interval of 60000 ms, once a minute.
    QCOMPARE(fixture.m_Timers.m_Running.at(TIMER_SCHEDULE), 60000u);
    QCOMPARE(QString::fromStdString(fixture.m_StatusLine.m_Texts.back()), QStringLiteral("Scheduled: March 5 14:45"));
  }

  void TheListsHoldTheMonthsDaysHoursAndQuarters()
  {
    // The lists do not depend on the date text or the choice, so an empty text and a default
    // CScheduleChoice are enough here.
    CScheduleSendDlg dialog("", CScheduleChoice{});
    auto* month = Control<QComboBox>(dialog, "month");
    auto* day = Control<QComboBox>(dialog, "day");
    auto* hour = Control<QComboBox>(dialog, "hour");
    auto* minute = Control<QComboBox>(dialog, "minute");
    QCOMPARE(month->count(), 12);
    QCOMPARE(month->itemText(11), QStringLiteral("December"));
    // The day list has 32 items starting at "0", so each item's index equals its day number.
    QCOMPARE(day->count(), 32);
    QCOMPARE(day->itemText(0), QStringLiteral("0"));
    QCOMPARE(day->itemText(31), QStringLiteral("31"));
    QCOMPARE(hour->count(), 24);
    QCOMPARE(hour->itemText(23), QStringLiteral("23"));
    QCOMPARE(minute->count(), 4);
    QCOMPARE(minute->itemText(0), QStringLiteral(":00"));
    QCOMPARE(TabOrder(dialog, "month"), QStringList({"month", "day", "hour", "minute", "ok", "cancel"}));
  }

  void CancellingDropsAPendingSchedule_data()
  {
    AddLeaveByRows();
  }

  void CancellingDropsAPendingSchedule()
  {
    QFETCH(LeaveBy, way);
    CControllerFixture fixture;
    fixture.m_Clock.SetLocal(5, 1, 8, 0);
    // A schedule is pending before the dialog opens; the month 6 given here shows as July in its
    // status text.
    fixture.m_Controller.SetSchedule(6, 1, 8, 0, "Scheduled: July 1 8:00");
    const int result = RunScheduleSend(fixture, [way](QDialog& dialog) { Leave(dialog, way); });

    // Leaving in any way returns IDCANCEL, clears the schedule, stops its timer and empties the
    // status line.
    QCOMPARE(result, int(IDCANCEL));
    QCOMPARE(fixture.m_Controller.m_ScheduleState, int(SCH_NONE));
    QVERIFY(!fixture.m_Timers.IsRunning(TIMER_SCHEDULE));
    QCOMPARE(fixture.m_StatusLine.m_Texts.back(), std::string());
  }

private:
  std::unique_ptr<CTestHome> m_pHome;
};

QTEST_MAIN(ScheduleSendTest)
#include "ScheduleSendTest.moc"
