/*
 * Runs one sample of a scenario through the lab phases. Prepara casts players and draws positions
 * once, then places the scene again on each call until the settle count is reached. Avalia tests
 * the outcomes on each cycle, and Finaliza reports the metrics and appends a JSON record to the
 * ScenarioRun that all samples share. mCast and mDraw.roles are both indexed like the scenario's
 * roles, so they line up entry for entry. Avalia requires that Prepara has drawn, and Finaliza
 * reports whatever Avalia left in mOutcome and mOutcomeCycle.
 */
#include "lab/scenario/ScenarioSample.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "lab/CampoExperimento.h"
#include "lab/LabCheck.h"
#include "lab/LabDiagnostics.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/WorldModel.h"

namespace scenario {

namespace {

// Where the ball may wait while the scene settles: inside the field, away from the middle.
const Point kParkingPoints[] = {{-45, -30}, {-45, 30}, {45, -30}, {45, 30},
                                {0, -30},   {0, 30},   {-45, 0},  {45, 0}};
// A cleared player stands this much beyond the clearing radius.
constexpr double kClearMargin = 1.0;
// Rounds of clearing: a player pushed out of one spot's circle may land in another's.
constexpr int kClearRounds = 4;

VecPosition vec(Point p) {
  return VecPosition(p.x, p.y);
}

bool contains(const std::vector<ObjectT>& list, ObjectT o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

// Any team value other than Own or Opponent accepts every player.
bool onTeam(ObjectT o, AnyTeamT team) {
  if (team == AnyTeamT::Own) return SoccerTypes::isTeammate(o);
  if (team == AnyTeamT::Opponent) return SoccerTypes::isOpponent(o);
  return true;
}

// Limits d to [-dLimit, dLimit], e.g. with dLimit 10, 12 becomes 10 and -15 becomes -10.
double clampTo(double d, double dLimit) {
  return std::max(-dLimit, std::min(dLimit, d));
}

// Both the circle and the box count their boundary as inside.
bool inRegion(const Region& r, VecPosition p) {
  if (r.isCircle) return p.getDistanceTo(vec(r.center)) <= r.radius;
  return p.getX() >= r.min.x && p.getX() <= r.max.x && p.getY() >= r.min.y && p.getY() <= r.max.y;
}

// A ball is in a goal only when it is strictly past a goal line and strictly within the goal's
// half width. A goal value other than Left or Right accepts either side.
bool inGoal(GoalT goal, VecPosition p) {
  if (std::fabs(p.getY()) >= kGoalHalfWidth) return false;
  const bool bLeft = p.getX() < -kFieldHalfLength;
  const bool bRight = p.getX() > kFieldHalfLength;
  if (goal == GoalT::Left) return bLeft;
  if (goal == GoalT::Right) return bRight;
  return bLeft || bRight;
}

// A ball lying exactly on a line still counts as inside the field.
bool outOfField(VecPosition p) {
  return std::fabs(p.getX()) > kFieldHalfLength || std::fabs(p.getY()) > kFieldHalfWidth;
}

}  // namespace

// mDrawn guards the cast and the draw, so every settling call reuses the same players and
// positions. When casting fails, mDrawn stays false, so a later call would cast again. With
// kSettleCycles 5, phase cycles 0 to 4 keep the ball parked and return pgRUNNING, and cycle 5
// places the ball and ends.
ProgressT ScenarioSample::Prepara(TestDetails& td, CampoExperimento& campo, WorldModel& wm) {
  LAB_REQUIRE(mRun != nullptr, "ScenarioSample::Prepara");
  if (!mDrawn) {
    if (!castPlayers(wm)) return pgERROR;
    mDraw = drawSample(mRun->scenario, mRun->random);
    mDrawn = true;
  }
  const bool bFinal = td.getCiclosDecorridosFaseAtual() >= kSettleCycles;
  placeScene(campo, wm, bFinal);
  return bFinal ? pgENDED : pgRUNNING;
}

// Shirt numbers start at 1, so they are turned into 0-based indices. Roles are cast in order, and
// each one excludes the players already in mCast, so an earlier role wins a contested player. On
// failure mCast is cleared, so cast() stays empty.
bool ScenarioSample::castPlayers(WorldModel& wm) {
  mCast.clear();
  for (const Role& role : mRun->scenario.roles) {
    ObjectT player = OBJECT_ILLEGAL;
    const bool bOwn = role.team == TeamT::Own;
    if (role.shirt) {
      const ObjectT shirt = bOwn ? SoccerTypes::getTeammateObjectFromIndex(*role.shirt - 1)
                                 : SoccerTypes::getOpponentObjectFromIndex(*role.shirt - 1);
      if (wm.getView().isConfidenceGood(shirt) && !contains(mCast, shirt)) player = shirt;
    } else {
      player = coachview::getClosestInSetExceto(
          wm.getView(), bOwn ? OBJECT_SET_TEAMMATES : OBJECT_SET_OPPONENTS, vec(*role.nearest),
          mCast, nullptr, wm.getQueryContext().confThr(-1));
    }
    if (player == OBJECT_ILLEGAL) {
      labDiagnostics() << "WARN: no player on the field for the role " << role.name << std::endl;
      mCast.clear();
      return false;
    }
    mCast.push_back(player);
  }
  return true;
}

// Roles are placed on every call, so players that moved during the settling cycles are put back on
// their spots.
void ScenarioSample::placeScene(CampoExperimento& campo, WorldModel& wm, bool bFinal) const {
  const Scenario& s = mRun->scenario;
  for (std::size_t k = 0; k < s.roles.size(); ++k) {
    if (s.roles[k].body)
      campo.PosicionaJogador(mCast[k], vec(mDraw.roles[k]), *s.roles[k].body);
    else
      campo.PosicionaJogador(mCast[k], vec(mDraw.roles[k]));
  }
  if (s.clearOthers) clearOthers(campo, wm);
  if (bFinal) {
    const Point v = s.ball.velocity;
    // The ball gets a velocity only when one of its components is nonzero.
    if (v.x != 0 || v.y != 0)
      campo.PosicionaBola(vec(mDraw.ball), vec(v));
    else
      campo.PosicionaBola(vec(mDraw.ball));
    return;
  }
  // The resting ball waits where it is farthest from every spot of the scene.
  std::vector<VecPosition> spots;
  for (const Point& p : mDraw.roles) spots.push_back(vec(p));
  spots.push_back(vec(mDraw.ball));
  // Picks the candidate whose nearest spot is farthest away, and the strict comparison keeps the
  // earlier one on ties. For example, with a single spot at (40,30), candidate (-45,-30) is about
  // 104 away and beats (-45,30), which is 85 away.
  Point parking = kParkingPoints[0];
  double dBest = -1;
  for (const Point& candidate : kParkingPoints) {
    double dNearest = 1e9;
    for (const VecPosition& spot : spots)
      dNearest = std::min(dNearest, spot.getDistanceTo(vec(candidate)));
    if (dNearest > dBest) {
      dBest = dNearest;
      parking = candidate;
    }
  }
  campo.PosicionaBola(vec(parking));
}

// Each uncast player inside a spot's radius is pushed straight out from that spot to radius plus
// margin, then clamped into the field. For example, with radius 5 and a spot at (10,0), a player
// at (12,0) goes to (16,0). A push or a clamp can land the player in another circle, hence the
// rounds. After kClearRounds the player may still be inside one.
void ScenarioSample::clearOthers(CampoExperimento& campo, WorldModel& wm) const {
  const Scenario& s = mRun->scenario;
  std::vector<VecPosition> spots;
  for (const Point& p : mDraw.roles) spots.push_back(vec(p));
  spots.push_back(vec(mDraw.ball));
  const double dRadius = s.clearRadius;
  int iIndex;
  for (ObjectT o = wm.getView().iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, -1);
       o != OBJECT_ILLEGAL; o = wm.getView().iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, -1)) {
    if (contains(mCast, o)) continue;
    const VecPosition start = wm.getView().getGlobalPosition(o);
    VecPosition pos = start;
    for (int round = 0; round < kClearRounds; ++round) {
      bool bMoved = false;
      for (const VecPosition& spot : spots) {
        if (pos.getDistanceTo(spot) >= dRadius) continue;
        VecPosition away = pos - spot;
        // A player exactly on a spot has no direction away from it, so it is pushed along y,
        // toward the side of the field it is on.
        if (away.getMagnitude() < 1e-6) away = VecPosition(0, pos.getY() >= 0 ? 1 : -1);
        away.setMagnitude(dRadius + kClearMargin);
        pos = spot + away;
        pos = VecPosition(clampTo(pos.getX(), kFieldHalfLength),
                          clampTo(pos.getY(), kFieldHalfWidth));
        bMoved = true;
      }
      if (!bMoved) break;
    }
    // Players that did not move are not placed again.
    if (pos.getDistanceTo(start) > 1e-6) campo.PosicionaJogador(o, pos);
  }
  // The iteration started above must be closed once the loop ends.
  wm.getView().iterateObjectDone(iIndex);
}

// The list order is the priority: when several outcomes hold in one cycle, the first one wins. An
// outcome cannot hold before its `after` cycle. Outcomes are tested before the time limit, so one
// that holds at the limit cycle takes precedence over kTimeLimitLabel.
ProgressT ScenarioSample::Avalia(TestDetails& td, CampoExperimento& campo, WorldModel& wm) {
  LAB_REQUIRE(mRun != nullptr && mDrawn, "ScenarioSample::Avalia");
  const Scenario& s = mRun->scenario;
  if (!mStarted) {
    if (s.startPlayMode != "play_on") campo.MudaModoDeJogo(s.startPlayMode.c_str());
    mStarted = true;
  }
  const int iCycle = td.getCiclosDecorridosFaseAtual();
  for (const Outcome& o : s.outcomes) {
    if (iCycle >= o.after && holds(o, wm, iCycle)) {
      mOutcome = o.label;
      mOutcomeCycle = iCycle;
      return pgENDED;
    }
  }
  if (iCycle >= s.timeLimit) {
    mOutcome = kTimeLimitLabel;
    mOutcomeCycle = iCycle;
    return pgENDED;
  }
  return pgRUNNING;
}

// All conditions that are set must hold together, and any unset condition is ignored. Reaching the
// ball means having good confidence and being at a distance of at most the kick radius.
bool ScenarioSample::holds(const Outcome& o, WorldModel& wm, int iCycle) const {
  const Scenario& s = mRun->scenario;
  const VecPosition ball = coachview::getBallPos(wm.getView());
  const double dKick = wm.getQueryContext().kickRadius(wm.getView().getAgentObjectType());
  if (o.timeLimit && iCycle < s.timeLimit) return false;
  if (o.ballIn && !inRegion(*o.ballIn, ball)) return false;
  if (o.ballInGoal && !inGoal(*o.ballInGoal, ball)) return false;
  if (o.ballOut && !outOfField(ball)) return false;
  if (o.kickableByRole) {
    const ObjectT player = mCast[static_cast<std::size_t>(s.roleIndex(*o.kickableByRole))];
    if (!wm.getView().isConfidenceGood(player) ||
        wm.getView().getGlobalPosition(player).getDistanceTo(ball) > dKick)
      return false;
  }
  if (o.kickableByTeam) {
    bool bKickable = false;
    int iIndex;
    // The loop stops at the first player on the team who can reach the ball.
    for (ObjectT p = wm.getView().iterateObjectStart(iIndex, OBJECT_SET_PLAYERS, -1);
         p != OBJECT_ILLEGAL && !bKickable;
         p = wm.getView().iterateObjectNext(iIndex, OBJECT_SET_PLAYERS, -1))
      bKickable = onTeam(p, *o.kickableByTeam) && wm.getView().isConfidenceGood(p) &&
                  wm.getView().getGlobalPosition(p).getDistanceTo(ball) <= dKick;
    wm.getView().iterateObjectDone(iIndex);
    if (!bKickable) return false;
  }
  if (!o.playModes.empty()) {
    const char* strMode = SoccerTypes::getPlayModeStr(wm.getView().getPlayMode());
    // A null mode name is compared as an empty string.
    const std::string mode = strMode != nullptr ? strMode : "";
    if (std::find(o.playModes.begin(), o.playModes.end(), mode) == o.playModes.end()) return false;
  }
  // A ball speed equal to the threshold does not count as slower.
  if (o.ballSlowerThan &&
      wm.getView().getGlobalVelocity(OBJECT_BALL).getMagnitude() >= *o.ballSlowerThan)
    return false;
  return true;
}

void ScenarioSample::Finaliza(TestDetails&, SampleResult& result) {
  const Scenario& s = mRun->scenario;
  // Each label of the scenario gets 1 only when it equals the label the sample ended with.
  for (const std::string& label : s.labels()) result("outcome " + label, label == mOutcome ? 1 : 0);
  result("success", s.isSuccess(mOutcome) ? 1 : 0);
  result("cycles", mOutcomeCycle);
  // The counter is raised before record(), so the first finished sample records "sample" as 1.
  ++mRun->finished;
  mRun->records.push_back(record());
}

// ordered_json keeps keys in the order they were set, the roles are keyed by role name, and dump()
// yields a single line.
std::string ScenarioSample::record() const {
  const Scenario& s = mRun->scenario;
  nlohmann::ordered_json line;
  line["scenario"] = s.name;
  line["sample"] = mRun->finished;
  nlohmann::ordered_json roles = nlohmann::ordered_json::object();
  for (std::size_t k = 0; k < s.roles.size(); ++k) {
    nlohmann::ordered_json role;
    role["team"] = s.roles[k].team == TeamT::Own ? "own" : "opponent";
    role["shirt"] = SoccerTypes::getNrCamisa(mCast[k]);
    role["x"] = mDraw.roles[k].x;
    role["y"] = mDraw.roles[k].y;
    if (s.roles[k].body) role["body"] = *s.roles[k].body;
    roles[s.roles[k].name] = role;
  }
  line["roles"] = roles;
  line["ball"] = {{"x", mDraw.ball.x},
                  {"y", mDraw.ball.y},
                  {"vx", s.ball.velocity.x},
                  {"vy", s.ball.velocity.y}};
  line["outcome"] = mOutcome;
  line["cycle"] = mOutcomeCycle;
  line["success"] = s.isSuccess(mOutcome);
  return line.dump();
}

}  // namespace scenario
