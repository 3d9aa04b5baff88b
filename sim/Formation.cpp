#include "Formation.h"

#include <algorithm>

#include "Pitch.h"

namespace fieldsim {

namespace {
// A 4-4-2 for the left team; the right team mirrors it.
const Vec kBase[kTeamSize] = {
    {-50, 0},                                    // goalie
    {-36, -20}, {-38, -7}, {-38, 7}, {-36, 20},  // defenders
    {-18, -22}, {-19, -7}, {-19, 7}, {-18, 22},  // midfielders
    {-6, -8},   {-1, 6},                         // forwards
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
  // The block lines up relative to the ball: forwards ahead of it while the team has the
  // ball, everybody further back while the other team has it.
  const bool attacking = w.lastTouch == p.side;
  const int line = p.unum <= 5 ? 0 : (p.unum <= 9 ? 1 : 2);
  const double attackDepth[3] = {-20.0, -4.0, 14.0};
  const double defendDepth[3] = {-26.0, -12.0, 0.0};
  double x = ball.x + sign * (attacking ? attackDepth[line] : defendDepth[line]);
  double y = base.y * 0.9 + ball.y * 0.2;
  double ownLimit = -sign * (kPitchHalfLength - 6.0);
  double farLimit = sign * (kPitchHalfLength - 4.0);
  x = std::clamp(x, std::min(ownLimit, farLimit), std::max(ownLimit, farLimit));
  y = std::clamp(y, -kPitchHalfWidth + 2.0, kPitchHalfWidth - 2.0);
  return {x, y};
}

}  // namespace fieldsim
