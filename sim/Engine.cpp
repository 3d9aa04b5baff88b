/*
 * Runs the match as a state machine over the play mode. tick holds the clock before a kick-off,
 * counting down an armed automatic kick-off; otherwise advance moves the clock, lets either the
 * laboratory script or the match scripts act, moves the physics, and applies the referee and
 * half-time checks. A mode change goes through setMode, or repeats its steps by hand, which zero
 * the cycles in the mode, reset the laboratory script and queue a word that takeRefereeWords later
 * hands out. seeGlobal and logLine write the current state as text.
 */
#include "Engine.h"

#include <algorithm>
#include <cmath>

#include "Format.h"
#include "Formation.h"
#include "MatchScript.h"
#include "Pitch.h"

namespace fieldsim {

Engine::Engine(const SimConfig& cfg) : cfg_(cfg), world_(cfg.seed, cfg.leftName, cfg.rightName) {
  // Players stand in formation from construction, before any tick.
  placeForKickOff();
}

std::vector<std::string> Engine::takeRefereeWords() {
  // Swapping with an empty vector hands out the queue and empties it in one step, so each word is
  // taken once.
  std::vector<std::string> out;
  out.swap(referee_);
  return out;
}

void Engine::clientConnected() {
  // Arms only once: a running countdown (not -1) is left alone, and a wait of zero or less leaves
  // the kick-off to the trainer.
  if (kickoffCountdown_ < 0 && cfg_.kickoffWait > 0 && mode_ == PlayMode::BeforeKickOff)
    kickoffCountdown_ = cfg_.kickoffWait;
}

void Engine::setMode(PlayMode m) {
  mode_ = m;
  modeCycles_ = 0;
  lab_.reset();
  announce(std::string(playModeWord(m)));
}

void Engine::placeForKickOff() {
  for (Player& p : world_.players) {
    p.pos = kickOffSpot(p.side, p.unum);
    p.vel = Vec{};
    p.body = p.side == Side::Left ? 0 : 180;
  }
  world_.ball = Ball{};
}

void Engine::kickOff(Side s) {
  kickoffCountdown_ = -1;
  kickedOff_ = true;
  world_.ball = Ball{};
  setMode(s == Side::Left ? PlayMode::KickOffL : PlayMode::KickOffR);
}

void Engine::start() {
  // Only before a kick-off; in the second half the right side kicks off.
  if (mode_ == PlayMode::BeforeKickOff) kickOff(secondHalf_ ? Side::Right : Side::Left);
}

void Engine::changeMode(PlayMode m) {
  if (mode_ == PlayMode::TimeOver) return;
  if (m == PlayMode::KickOffL || m == PlayMode::KickOffR) kickedOff_ = true;
  // Leaving BeforeKickOff by hand counts as kicked off, whatever mode follows.
  if (mode_ == PlayMode::BeforeKickOff && m != PlayMode::BeforeKickOff) kickedOff_ = true;
  // A goal mode set by hand ends, like a scored goal, in the other team's kick-off.
  if (m == PlayMode::GoalL) goalScorer_ = Side::Left;
  if (m == PlayMode::GoalR) goalScorer_ = Side::Right;
  // Disarms the countdown so a later tick cannot override the mode set by hand.
  kickoffCountdown_ = -1;
  setMode(m);
}

void Engine::moveBall(Vec pos, Vec vel) {
  world_.ball.pos = pos;
  world_.ball.vel = vel;
  lab_.reset();
}

void Engine::movePlayer(Side side, int unum, Vec pos, std::optional<double> body, Vec vel) {
  Player& p = world_.player(side, unum);
  p.pos = pos;
  p.vel = vel;
  if (body) p.body = normalizeDeg(*body);
  // A trainer who places players runs a laboratory: the match scripts make way for the
  // laboratory's reactions.
  laboratory_ = true;
  lab_.reset();
}

void Engine::setPlayerType(Side side, int unum, int type) {
  world_.player(side, unum).type = type;
}

std::string Engine::ballStatus() const {
  const Vec b = world_.ball.pos;
  // The pitch test comes first, so a ball on a line is in the field; beyond the goal line, within
  // half the goal width and up to 2 further, it is a goal (x below zero gives goal_l).
  if (std::abs(b.x) <= kPitchHalfLength && std::abs(b.y) <= kPitchHalfWidth) return "in_field";
  if (std::abs(b.y) < kGoalWidth / 2 && std::abs(b.x) <= kPitchHalfLength + 2.0)
    return b.x < 0 ? "goal_l" : "goal_r";
  return "out_of_field";
}

bool Engine::tick() {
  if (mode_ == PlayMode::TimeOver) return false;
  if (mode_ == PlayMode::BeforeKickOff) {
    // With a wait of 3, the first two ticks count 2 and 1 and the third reaches 0 and kicks off;
    // all three return false because the clock stands.
    if (kickoffCountdown_ > 0 && --kickoffCountdown_ == 0)
      kickOff(secondHalf_ ? Side::Right : Side::Left);
    return false;
  }
  advance();
  return true;
}

void Engine::advance() {
  ++time_;
  ++modeCycles_;
  world_.clearActionFlags();
  if (laboratory_) {
    // The script is asked only during play on, and before the physics move, so a catch it reports
    // turns into that side's free kick after this step's move.
    const LabCall call = mode_ == PlayMode::PlayOn ? lab_.playOnCycle(world_) : LabCall::None;
    world_.movePhysics();
    // The goalie caught the ball: the server's referee calls the catch, then the free kick.
    if (call == LabCall::GoalieCatchLeft) {
      announce("goalie_catch_ball_l");
      setMode(PlayMode::FreeKickL);
    } else if (call == LabCall::GoalieCatchRight) {
      announce("goalie_catch_ball_r");
      setMode(PlayMode::FreeKickR);
    }
  } else {
    // The referee judges the ball where the physics left it.
    matchCycle();
    world_.movePhysics();
    refereeChecks();
  }
  endOfHalfChecks();
}

void Engine::matchCycle() {
  Side taker;
  if (mode_ == PlayMode::PlayOn) {
    playOnCycle(world_);
  } else if (mode_ == PlayMode::GoalL || mode_ == PlayMode::GoalR) {
    returnToKickOffCycle(world_);
    // After kGoalPause cycles in a goal mode, teams return to formation and the side that conceded
    // kicks off.
    if (modeCycles_ >= kGoalPause) {
      placeForKickOff();
      kickOff(opposite(goalScorer_));
    }
  } else if (restartSide(mode_, taker)) {
    bool isKickOff = mode_ == PlayMode::KickOffL || mode_ == PlayMode::KickOffR;
    // modeCycles_ is already 1 on a mode's first cycle, so the taker may play at once for a
    // kick-off, otherwise from the third cycle; untaken after kDropBallTime cycles, play resumes
    // with a drop_ball call.
    if (restartCycle(world_, taker, isKickOff || modeCycles_ > kRestartSettle)) {
      setMode(PlayMode::PlayOn);
    } else if (modeCycles_ >= kDropBallTime) {
      announce("drop_ball");
      setMode(PlayMode::PlayOn);
    }
  }
}

void Engine::restartAt(PlayMode m, Vec spot) {
  world_.ball.pos = spot;
  world_.ball.vel = Vec{};
  setMode(m);
}

void Engine::refereeChecks() {
  if (mode_ != PlayMode::PlayOn) return;
  const Vec b = world_.ball.pos;
  const double sy = b.y < 0 ? -1.0 : 1.0;
  if (std::abs(b.x) > kPitchHalfLength) {
    const Side defender = b.x < 0 ? Side::Left : Side::Right;
    const double sx = b.x < 0 ? -1.0 : 1.0;
    // Between the posts the attacking side scores, announced as goal_ plus side letter and its new
    // total; the goal mode is set by hand, so no mode word is queued.
    if (std::abs(b.y) < kGoalWidth / 2) {
      goalScorer_ = opposite(defender);
      int& goals = goalScorer_ == Side::Left ? scoreLeft_ : scoreRight_;
      ++goals;
      announce(std::string("goal_") + sideLetter(goalScorer_) + "_" + std::to_string(goals));
      world_.ball = Ball{};
      mode_ = goalScorer_ == Side::Left ? PlayMode::GoalL : PlayMode::GoalR;
      modeCycles_ = 0;
      lab_.reset();
    } else if (world_.lastTouch == defender) {
      Vec corner{sx * (kPitchHalfLength - kCornerKickMargin),
                 sy * (kPitchHalfWidth - kCornerKickMargin)};
      restartAt(defender == Side::Right ? PlayMode::CornerKickL : PlayMode::CornerKickR, corner);
    } else {
      Vec spot{sx * (kPitchHalfLength - kGoalAreaLength), sy * kGoalAreaHalfWidth};
      restartAt(defender == Side::Left ? PlayMode::GoalKickL : PlayMode::GoalKickR, spot);
    }
  } else if (std::abs(b.y) > kPitchHalfWidth) {
    // Kick-in for the side that did not touch last, where the ball crossed, on the touch line.
    Side taker = opposite(world_.lastTouch);
    restartAt(taker == Side::Left ? PlayMode::KickInL : PlayMode::KickInR,
              Vec{b.x, sy * kPitchHalfWidth});
  }
}

void Engine::endOfHalfChecks() {
  // Fires once, at exactly halfCycles; the clock then stands in BeforeKickOff, so secondHalf_
  // stops a repeat. Time over follows at twice halfCycles.
  if (time_ == cfg_.halfCycles && !secondHalf_) {
    secondHalf_ = true;
    announce("half_time");
    placeForKickOff();
    mode_ = PlayMode::BeforeKickOff;
    modeCycles_ = 0;
    lab_.reset();
    announce("before_kick_off");
    if (cfg_.kickoffWait > 0) kickoffCountdown_ = cfg_.kickoffWait;
  } else if (time_ >= 2 * cfg_.halfCycles) {
    setMode(PlayMode::TimeOver);
  }
}

namespace {

// An object's place in a global view: "x y vx vy".
void appendPlace(std::string& s, Vec pos, Vec vel) {
  // Four fixed numbers separated by single spaces.
  appendFixed(s, pos.x);
  s += ' ';
  appendFixed(s, pos.y);
  s += ' ';
  appendFixed(s, vel.x);
  s += ' ';
  appendFixed(s, vel.y);
}

}  // namespace

std::string Engine::seeGlobal() const {
  std::string s;
  s.reserve(1024);
  s += "(see_global ";
  appendInt(s, time_);
  s += " ((g r) 52.5 0) ((g l) -52.5 0) ((b) ";
  appendPlace(s, world_.ball.pos, world_.ball.vel);
  s += ')';
  for (const Player& p : world_.players) {
    s += " ((p \"";
    s += world_.teamName(p.side);
    s += "\" ";
    appendInt(s, p.unum);
    // Only number 1 is marked goalie; a tackle is shown in preference to a kick.
    if (p.unum == 1) s += " goalie";
    s += ") ";
    appendPlace(s, p.pos, p.vel);
    s += ' ';
    appendInt(s, std::lround(normalizeDeg(p.body)));
    s += ' ';
    appendInt(s, std::lround(normalizeDeg(p.neck)));
    if (p.tackled)
      s += " t";
    else if (p.kicked)
      s += " k";
    s += ')';
  }
  s += ')';
  return s;
}

std::string Engine::logLine() const {
  std::string s;
  s.reserve(512);
  appendInt(s, time_);
  s += ' ';
  s += playModeWord(mode_);
  s += ' ';
  appendInt(s, scoreLeft_);
  s += ' ';
  appendInt(s, scoreRight_);
  // The line holds time, mode word, both scores, ball position and velocity, then each player's
  // position, all space-separated.
  auto add = [&s](Vec v) {
    s += ' ';
    appendFixed(s, v.x);
    s += ' ';
    appendFixed(s, v.y);
  };
  add(world_.ball.pos);
  add(world_.ball.vel);
  for (const Player& p : world_.players) add(p.pos);
  return s;
}

}  // namespace fieldsim
