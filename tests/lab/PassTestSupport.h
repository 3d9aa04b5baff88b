#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lab/LabDiagnostics.h"
#include "worldmodel/WorldModelTestSupport.h"

// A world model fed by scripted global views, as the laboratory reads it from the trainer's
// connection: each view goes through the update operations and is then taken by the reader.
// The laboratory's diagnostics are left on (the tests read them) and switched back on after
// every test.
class LabWorldTest : public WorldModelTest {
 protected:
  LabWorldTest() { setLabDiagnosticsQuiet(false); }
  ~LabWorldTest() override { setLabDiagnosticsQuiet(false); }
};

// Where a ball kicked from `from` with `speed` towards `dir` stands, and how fast it moves,
// after `cycles` cycles of the server's motion (move, then decay by 0.94).
struct BallState {
  VecPosition pos;
  VecPosition vel;
};
inline BallState kickedBall(VecPosition from, double speed, AngDeg dir, int cycles) {
  VecPosition pos = from;
  VecPosition vel = VecPosition::getVecPositionFromPolar(speed, dir);
  for (int i = 0; i < cycles; ++i) {
    pos += vel;
    vel *= 0.94;
  }
  return {pos, vel};
}

// Runs `body` with the standard output captured and returns what it printed.
template <typename F>
std::string capturedStdout(F body) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}
