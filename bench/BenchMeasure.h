#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

// The measures the list benchmarks print: time since a start and this process's
// memory as the kernel counts it.

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start)
{
  return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// A field of /proc/self/status in KiB ("VmRSS:" now, "VmHWM:" at the peak), or -1.
inline long StatusKiB(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::string(field).size());
  }
  return -1;
}
