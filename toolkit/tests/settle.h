// Input sent to the system (SendInput, posted mouse messages) arrives a little later:
// Settle handles messages until the program rests, so a test on a busy machine loses no
// key or click; a program that never rests fails the test there.
#pragma once

#include <gtest/gtest.h>

#include "framework/win/tests/ScreenDriver.h"

namespace vx {

inline void Settle() { EXPECT_TRUE(screen::Settle(120)) << screen::SpinReport(); }

}  // namespace vx
