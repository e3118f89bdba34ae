// The native test programs' guard against a test that works on and never ends. Run only by
// the guard's check (tests/CMakeLists.txt), with one second of processor time allowed.
#include <gtest/gtest.h>

#include <ctime>

TEST(HarnessGuard, EndlessWork) {
  volatile unsigned long steps = 0;
  while (std::clock() < 20 * CLOCKS_PER_SEC) steps = steps + 1;
  FAIL() << "no guard ended a test after 20 s of processor time";
}
