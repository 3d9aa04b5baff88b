#include "Formation.h"

#include <algorithm>

#include "Pitch.h"

namespace fieldsim {

namespace {
// A 4-4-2 for the left team; the right team mirrors it.
const Vec kBase[kTeamSize] = {
    {-50, 0},                                            // goalie
    {-36, -20}, {-38, -7}, {-38, 7}, {-36, 20},          // defenders
    {-18, -22}, {-19, -7}, {-19, 7}, {-18, 22},          // midfielders
    {-6, -8},   {-1, 6},                                 // forwards
};
}  // namespace

Vec kickOffSpot(Side side, int unum) {
  Vec b = kBase[std::clamp(unum, 1, kTeamSize) - 1];
  return side == Side::Left ? b : Vec{-b.x, -b.y};
}

Vec playSpot(const World& w, const Player& p) {
  double sign = attackSign(p.side);
  Vec base = kickOffSpot(p.side, p.unum);
  const Vec ball = w.ball.pos;
  if (p.unum == 1) {
    // The goalie keeps to its goal line, shifted a little towards the ball's side.
    return {-sign * (kPitchHalfLength - 2.0), std::clamp(ball.y * 0.2, -5.0, 5.0)};
  }
  // The block moves with the ball: forward when the ball is ahead, back when it is behind,
  // and squeezes towards the ball's side.
  double x = base.x + ball.x * 0.55 + sign * 8.0;
  double y = base.y * 0.85 + ball.y * 0.25;
  double ownLimit = -sign * (kPitchHalfLength - 6.0);
  double farLimit = sign * (kPitchHalfLength - 4.0);
  x = std::clamp(x, std::min(ownLimit, farLimit), std::max(ownLimit, farLimit));
  y = std::clamp(y, -kPitchHalfWidth + 2.0, kPitchHalfWidth - 2.0);
  return {x, y};
}

}  // namespace fieldsim
