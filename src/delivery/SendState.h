#pragma once

enum SendState
{
  SS_IDLE = 0,
  SS_SENDING = 1,
  SS_COMPLETE = 2,
  SS_HALTED = 3,
};

enum ScheduleState
{
  SCH_NONE = 0,
  SCH_PERSONALIZED = 1,
};

// The two window timers of the main frame.
constexpr int TIMER_SCHEDULE = 1;
constexpr int TIMER_SEND = 2;
