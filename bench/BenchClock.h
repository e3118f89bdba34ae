// The benchmarks' clock: milliseconds of the wall clock, from the performance counter on
// Windows (under Wine too: its processor-time clock moves in steps of 20 ms) and the
// steady clock natively; and the median of several runs.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vx {

inline double BenchNow() {
#ifdef _WIN32
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
#else
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

inline double BenchMedian(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratio of two times in the printf format given (with "%f" for the ratio), or "(n/a)"
// where either is under a tenth of a millisecond: a ratio of times that short is one of
// the clock's and the machine's noise.
inline std::string BenchRatio(double ms, double baseMs, const char* format = "(%5.2fx)") {
  if (ms < 0.1 || baseMs < 0.1) return "(  n/a)";
  char text[32];
  std::snprintf(text, sizeof text, format, ms / baseMs);
  return text;
}

}  // namespace vx
