/*
 * Chooses one command text per cycle for a player from the full state of the match. decide first
 * handles the modes that need no play: a move to the shirt's kick-off spot before kick-off and
 * after goals, and nothing at time over. Otherwise it builds a Situation that bundles the inputs
 * and mirrors own-frame spots by the team's sign. It then tries, in order, a goalie catch,
 * playBall when the ball is kickable, chasing when this player reaches the ball first, and finally
 * running to a place that follows the ball. Every command is formatted by text, and an empty
 * string means no command this cycle.
 */
#include "Tactics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace team {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfLength = 52.5;
// Penalty area depth and half width in metres, used only by inOwnPenaltyArea.
constexpr double kPenaltyLength = 16.5;
constexpr double kPenaltyHalfWidth = 20.16;
constexpr double kTurnTolerance = 12.0;  // degrees off the way that still dash
constexpr double kArrived = 0.7;         // metres from a place that count as there
constexpr double kPassArrival = 1.5;     // m/s at the receiver
constexpr double kDribbleSpeed = 0.9;
constexpr double kLaneWidth = 2.0;
constexpr double kPressure = 3.0;  // an opponent this close presses the player with the ball
constexpr double kTiredStamina = 2500;  // below this even the chaser saves its stamina

// A plain 2D vector used for every position, velocity and aim below.
struct V {
  double x = 0, y = 0;
};
V operator-(V a, V b) {
  return {a.x - b.x, a.y - b.y};
}
V operator+(V a, V b) {
  return {a.x + b.x, a.y + b.y};
}
V operator*(V a, double k) {
  return {a.x * k, a.y * k};
}
double length(V a) {
  return std::hypot(a.x, a.y);
}
double dist(V a, V b) {
  return length(a - b);
}
double angleOf(V a) {
  return std::atan2(a.y, a.x) * 180.0 / kPi;
}
// Brings an angle into (-180, 180], e.g. 190 gives -170, and -370 keeps its sign through fmod and
// gives -10.
double normalize(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}
V pos(const PlayerState& p) {
  return {p.x, p.y};
}

// Kick-off places in the team's own frame, which attacks towards positive x, indexed by shirt
// 1..11; entry 0 serves any other shirt.
const Spot kSpots[12] = {{0, 0},     {-50, 0},  {-36, -20}, {-36, -7}, {-36, 7},  {-36, 20},
                         {-20, -15}, {-20, 0},  {-20, 15},  {-6, -20}, {-0.6, 0}, {-6, 20}};

std::string text(const char* format, double a, double b) {
  char out[64];
  // The output is cut to 63 characters; formats with a single number ignore the second argument.
  std::snprintf(out, sizeof out, format, a, b);
  return out;
}

// A set piece of `side`'s team: kick-off, kick-in, corner, goal kick, free kick.
bool restartOf(const std::string& mode, char side) {
  static const char* const kRestarts[] = {"kick_off_",   "kick_in_",   "corner_kick_",
                                          "goal_kick_",  "free_kick_", "indirect_free_kick_"};
  // Only an exact match counts, so for side 'l' "corner_kick_l" matches and "corner_kick_r" does
  // not.
  for (const char* r : kRestarts)
    if (mode == std::string(r) + side) return true;
  return false;
}

struct Situation {
  const FullState& s;
  const Me& me;
  const TeamTypes& types;
  const ServerValues& values;
  const PlayerState& self;
  double sign;  // +1 when the team attacks towards positive x in the global frame
  V ball, ballVel, oppGoal, ownGoal;

  const PlayerType& typeOf(const PlayerState& p) const {
    // Own players use their shirt's type; every opponent is given type 0.
    return p.side == me.side ? types[static_cast<std::size_t>(p.shirt)] : types[0];
  }
  double kickable() const {
    const PlayerType& t = typeOf(self);
    return t.playerSize + values.ballSize + t.kickableMargin;
  }
  // Both coordinates flip for a team attacking towards negative x, e.g. (-36, -20) becomes (36,
  // 20).
  V global(Spot own) const { return {own.x * sign, own.y * sign}; }
  bool inOwnPenaltyArea(V p) const {
    // With kHalfLength 52.5 and kPenaltyLength 16.5, a left team's area is x <= -36 with |y| <=
    // 20.16.
    return -sign * p.x >= kHalfLength - kPenaltyLength && std::abs(p.y) <= kPenaltyHalfWidth;
  }
  V ballIn(int cycles) const {
    V b = ball, v = ballVel;
    for (int k = 0; k < cycles; ++k) {
      // Each cycle moves the ball by its velocity, then decays the velocity; e.g. velocity 1.0 and
      // decay 0.94 move it 1.94 in two cycles.
      b = b + v;
      v = v * values.ballDecay;
    }
    return b;
  }
};

// Turn towards `target`, or dash when already facing it; nothing when there.
std::string runTo(const Situation& at, V target, double power) {
  const V way = target - pos(at.self);
  if (length(way) < kArrived) return "";
  const double off = normalize(angleOf(way) - at.self.body);
  if (std::abs(off) > kTurnTolerance) {
    // The body turns by moment / (1 + inertia * speed).
    const double speed = std::hypot(at.self.vx, at.self.vy);
    // Multiplied up so that the body turns by off after the server divides by 1 + inertia * speed;
    // e.g. off 30, inertia 5 and speed 0.2 give 60.
    const double moment = std::clamp(off * (1.0 + at.typeOf(at.self).inertiaMoment * speed), -180.0, 180.0);
    return text("(turn %.1f)", moment, 0);
  }
  return text("(dash %.1f)", std::min(power, at.values.maxPower), 0);
}

// A kick that gives the ball the velocity `speed` towards `dirDeg` (global), correcting the
// ball's present velocity; the power allows for the kick's lower effect when the ball lies off
// the body's direction or far from the body.
std::string kickTo(const Situation& at, double dirDeg, double speed) {
  const PlayerType& t = at.typeOf(at.self);
  const double r = dirDeg * kPi / 180.0;
  // The kick must supply the desired velocity minus the ball's present one.
  const V accel = V{speed * std::cos(r), speed * std::sin(r)} - at.ballVel;
  const V rel = at.ball - pos(at.self);
  const double ballDir = std::abs(normalize(angleOf(rel) - at.self.body));
  const double gap = std::max(0.0, length(rel) - t.playerSize - at.values.ballSize);
  // Example: ball straight ahead and touching gives 1.0; ball behind with a gap equal to the
  // margin gives 0.5; it never drops below 0.1.
  const double effect = std::max(0.1, 1.0 - 0.25 * ballDir / 180.0 - 0.25 * gap / t.kickableMargin);
  // The kick direction is sent relative to the body.
  const double power = std::min(at.values.maxPower, length(accel) / (t.kickPowerRate * effect));
  return text("(kick %.1f %.1f)", power, normalize(angleOf(accel) - at.self.body));
}

// Nearest opponent's distance from the segment from `a` to `b`.
double laneClearance(const Situation& at, V a, V b) {
  double best = std::numeric_limits<double>::max();
  const V ab = b - a;
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  for (const PlayerState& o : at.s.players) {
    if (o.side == at.me.side) continue;
    const V p = pos(o);
    // The projection is clamped onto the segment; a zero-length segment measures from a. With no
    // opponents the result stays at the largest double.
    double t = len2 > 1e-9 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, dist(p, a + ab * t));
  }
  return best;
}

std::string playBall(const Situation& at) {
  const V me = pos(at.self);
  if (dist(at.ball, at.oppGoal) < kShootRange) {
    // At the post the opponent goalie leaves open.
    double goalieY = 0;
    for (const PlayerState& o : at.s.players)
      if (o.side != at.me.side && o.goalie) goalieY = o.y;
    const double post = at.values.goalWidth / 2 - 0.8;
    // Aims at the post on the far side of the goalie from the ball, e.g. goal width 14 gives a
    // post at 6.2.
    const V aim{at.oppGoal.x, goalieY > at.ball.y ? -post : post};
    return kickTo(at, angleOf(aim - at.ball), at.values.ballSpeedMax);
  }
  const PlayerState* mate = nullptr;
  for (const PlayerState& p : at.s.players) {
    if (p.side != at.me.side || p.shirt == at.me.shirt || p.goalie) continue;
    const V q = pos(p);
    if ((q.x - me.x) * at.sign < kPassAhead || dist(q, at.ball) > kPassRange) continue;
    // Among teammates far enough ahead and close enough to the ball, the one nearest the opponent
    // goal wins.
    if (mate == nullptr || dist(q, at.oppGoal) < dist(pos(*mate), at.oppGoal)) mate = &p;
  }
  if (mate != nullptr && laneClearance(at, at.ball, pos(*mate)) > kLaneWidth) {
    const double d = dist(pos(*mate), at.ball);
    // Adds what the ball loses over the distance, e.g. decay 0.94 and 20 m give 2.7 m/s, capped at
    // ballSpeedMax.
    const double speed = std::min(at.values.ballSpeedMax, kPassArrival + (1.0 - at.values.ballDecay) * d);
    return kickTo(at, angleOf(pos(*mate) - at.ball), speed);
  }
  if (at.me.goalie) {
    // Cleared up the field, to the goalie's side of it.
    const V aim{at.sign * 10.0, at.self.y < 0 ? -25.0 : 25.0};
    return kickTo(at, angleOf(aim - at.ball), at.values.ballSpeedMax);
  }
  // Pressed, with nobody to pass to: the ball goes long towards the goal, to a side the shirt
  // decides; otherwise it is dribbled at the goal.
  double pressure = std::numeric_limits<double>::max();
  for (const PlayerState& o : at.s.players)
    if (o.side != at.me.side) pressure = std::min(pressure, dist(pos(o), me));
  if (pressure < kPressure) {
    // shirt % 5 - 2 runs from -2 to 2, so the aim's y is one of -16, -8, 0, 8, 16; e.g. shirt 4
    // aims at 16.
    const V aim{at.oppGoal.x, (at.me.shirt % 5 - 2) * 8.0};
    return kickTo(at, angleOf(aim - at.ball), at.values.ballSpeedMax);
  }
  return kickTo(at, angleOf(at.oppGoal - at.ball), kDribbleSpeed);
}

// Whether `me` is the player of its team that reaches the ball first.
bool chases(const Situation& at) {
  // Arrival time is distance to the ball three cycles ahead over top speed; the goalie competes
  // only while the ball is in its own area, and ties keep the earlier player.
  const V target = at.ballIn(3);
  const bool ballInArea = at.inOwnPenaltyArea(at.ball);
  const PlayerState* best = nullptr;
  double bestTime = std::numeric_limits<double>::max();
  for (const PlayerState& p : at.s.players) {
    if (p.side != at.me.side || (p.goalie && !ballInArea)) continue;
    const double t = dist(pos(p), target) / std::max(0.1, at.typeOf(p).speedMax);
    if (t < bestTime) {
      bestTime = t;
      best = &p;
    }
  }
  return best == &at.self;
}

V placeInPlay(const Situation& at) {
  if (at.me.goalie) {
    const V toBall = at.ball - at.ownGoal;
    const double d = length(toBall);
    // The goalie stands on the line from goal to ball at a quarter of the distance, at most 4 m,
    // e.g. a ball 12 m away puts it 3 m out.
    return d < 1e-6 ? at.ownGoal : at.ownGoal + toBall * (std::min(4.0, d / 4.0) / d);
  }
  const Spot spot = kickOffSpot(at.me.shirt);
  const double ballOwnX = at.ball.x * at.sign, ballOwnY = at.ball.y * at.sign;
  // Shifts the spot with the ball in the own frame, e.g. spot x -20 with ball x 30 gives -20 +
  // 0.55 * 40 = 2, then clamps it.
  const Spot own{std::clamp(spot.x + 0.55 * (ballOwnX + 10.0), -48.0, 45.0),
                 std::clamp(spot.y + 0.25 * ballOwnY, -32.0, 32.0)};
  return at.global(own);
}

}  // namespace

ServerValues ServerValues::fromServerParam(const std::string& message) {
  ServerValues v;
  // Each value is read with its present default as the fallback argument.
  v.ballSize = paramValue(message, "ball_size", v.ballSize);
  v.ballDecay = paramValue(message, "ball_decay", v.ballDecay);
  v.maxPower = paramValue(message, "maxpower", v.maxPower);
  v.ballSpeedMax = paramValue(message, "ball_speed_max", v.ballSpeedMax);
  v.catchableAreaL = paramValue(message, "catchable_area_l", v.catchableAreaL);
  v.goalWidth = paramValue(message, "goal_width", v.goalWidth);
  return v;
}

Spot kickOffSpot(int shirt) {
  return kSpots[shirt >= 1 && shirt <= 11 ? shirt : 0];
}

std::string decide(const FullState& state, const Me& me, const TeamTypes& types,
                   const ServerValues& values) {
  const PlayerState* self = state.find(me.side, me.shirt);
  if (self == nullptr) return "";
  const std::string& mode = state.playMode;
  if (mode == "before_kick_off" || mode == "goal_l" || mode == "goal_r" ||
      mode.rfind("goal_l_", 0) == 0 || mode.rfind("goal_r_", 0) == 0) {
    const Spot spot = kickOffSpot(me.shirt);
    const double sign = me.side == 'l' ? 1.0 : -1.0;
    // The arrival test mirrors the spot into the global frame, while move is sent the unmirrored
    // own-frame coordinates.
    if (std::hypot(self->x - spot.x * sign, self->y - spot.y * sign) < kArrived) return "";
    return text("(move %.1f %.1f)", spot.x, spot.y);
  }
  if (mode == "time_over") return "";

  const double sign = me.side == 'l' ? 1.0 : -1.0;
  const Situation at{state,
                     me,
                     types,
                     values,
                     *self,
                     sign,
                     {state.ball.x, state.ball.y},
                     {state.ball.vx, state.ball.vy},
                     {sign * kHalfLength, 0},
                     {-sign * kHalfLength, 0}};
  const char other = me.side == 'l' ? 'r' : 'l';
  // A restart is ours or theirs only on an exact mode name; play_on counts as neither.
  const bool ours = restartOf(mode, me.side), theirs = restartOf(mode, other);
  const double toBall = dist(pos(*self), at.ball);

  if (me.goalie && mode == "play_on" && at.inOwnPenaltyArea(at.ball)) {
    // Reach is the server's catchable length scaled by the own type's stretch.
    const double reach = values.catchableAreaL * types[static_cast<std::size_t>(me.shirt)].catchableAreaLStretch;
    if (toBall < reach) return text("(catch %.1f)", normalize(angleOf(at.ball - pos(*self)) - self->body), 0);
  }
  // Kicks are tried only in play_on or during an own restart.
  if (toBall <= at.kickable() && (mode == "play_on" || ours)) return playBall(at);

  const PlayerType& t = at.typeOf(*self);
  // Dash power for positioning and for a tired chaser: the type's stamina recovery, but never
  // under 20.
  const double steady = std::max(20.0, t.staminaIncMax);
  if (!theirs && (mode == "play_on" || ours) && chases(at))
    return runTo(at, at.ballIn(2), self->stamina > kTiredStamina ? values.maxPower : steady);
  V place = placeInPlay(at);
  if (theirs && dist(place, at.ball) < kRestartDistance) {
    const V away = place - at.ball;
    const double d = length(away);
    // The place is pushed out along the line from the ball to kRestartDistance; a place exactly on
    // the ball moves back towards the own goal along x.
    place = d < 1e-6 ? at.ball + V{-sign * kRestartDistance, 0} : at.ball + away * (kRestartDistance / d);
  }
  return runTo(at, place, steady);
}

}  // namespace team
