#pragma once

class CSendController;
class IClock;
class QWidget;

// The Schedule Send command. A pending schedule is dropped first, so cancelling
// the dialog leaves none. The dialog starts at the present moment cut down to its
// quarter-hour; OK hands the chosen moment and its status text to the controller,
// which shows the text and checks the schedule every minute. IDOK or IDCANCEL.
int ScheduleSend(CSendController& controller, IClock& clock, QWidget* parent);
