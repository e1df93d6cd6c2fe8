/*
 * Reports on standard error why the window cannot start, with a hint about running without a
 * display, and returns RESULT_NOT_SENT.
 */
#include "app/WindowCannotStart.h"

#include <iostream>

#include "app/CCommandLineSend.h"

int ReportWindowCannotStart(const std::string& reason)
{
  std::cerr << "ravenquill: the window cannot start: " << reason << "\n"
            << "ravenquill: without a display (no DISPLAY or WAYLAND_DISPLAY) a send runs in the terminal\n";
  std::cerr.flush();
  return CCommandLineSend::RESULT_NOT_SENT;
}
