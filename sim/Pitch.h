#pragma once
// Dimensions of the pitch and the physical constants the simulator announces in server_param.

namespace fieldsim {

constexpr double kPitchHalfLength = 52.5;
constexpr double kPitchHalfWidth = 34.0;
constexpr double kGoalWidth = 14.02;
constexpr double kPenaltyAreaLength = 16.5;
constexpr double kPenaltyAreaHalfWidth = 20.16;
constexpr double kGoalAreaLength = 5.5;
constexpr double kGoalAreaHalfWidth = 9.16;
constexpr double kCornerKickMargin = 1.0;
constexpr double kFreeKickDistance = 9.15;

constexpr double kBallDecay = 0.94;
constexpr double kBallSpeedMax = 3.0;
constexpr double kPlayerAccelMax = 1.0;
constexpr double kMaxPower = 100.0;

// Trainer moves are kept inside this box, so that no position grows without bound.
constexpr double kMoveLimitX = 60.0;
constexpr double kMoveLimitY = 45.0;
constexpr double kMoveSpeedLimit = 10.0;

constexpr int kTeamSize = 11;

}  // namespace fieldsim
