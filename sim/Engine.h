#pragma once
// The match: clock, referee and scripted play over the world, driven one simulator step at a
// time. Deterministic for a given seed and the same sequence of calls.
#include <optional>
#include <string>
#include <vector>

#include "LabScript.h"
#include "PlayMode.h"
#include "SimConfig.h"
#include "World.h"

namespace fieldsim {

constexpr int kGoalPause = 50;      // cycles between a goal and the next kick-off
constexpr int kDropBallTime = 100;  // cycles a restart may wait before the ball is dropped
constexpr int kRestartSettle = 2;   // cycles a restart waits before it may be taken

class Engine {
 public:
  explicit Engine(const SimConfig& cfg);

  World& world() { return world_; }
  const World& world() const { return world_; }
  int time() const { return time_; }
  PlayMode mode() const { return mode_; }
  int score(Side s) const { return s == Side::Left ? scoreLeft_ : scoreRight_; }
  bool finished() const { return mode_ == PlayMode::TimeOver; }
  bool kickedOff() const { return kickedOff_; }
  bool laboratory() const { return laboratory_; }
  const LabScript& lab() const { return lab_; }

  // One simulator step. Before a kick-off the clock stands (an armed automatic kick-off
  // counts down); otherwise the match advances by one cycle. True when the cycle advanced.
  bool tick();
  // Referee words announced since the last call, in order.
  std::vector<std::string> takeRefereeWords();

  // A client connected: the automatic kick-off starts counting, if it is configured.
  void clientConnected();

  // Trainer actions.
  void start();
  void changeMode(PlayMode m);
  void moveBall(Vec pos, Vec vel);
  void movePlayer(Side side, int unum, Vec pos, std::optional<double> body, Vec vel);
  void setPlayerType(Side side, int unum, int type);
  std::string ballStatus() const;  // in_field, goal_l, goal_r or out_of_field

  std::string seeGlobal() const;
  std::string logLine() const;

 private:
  void announce(const std::string& word) { referee_.push_back(word); }
  void setMode(PlayMode m);
  void kickOff(Side s);
  void advance();
  void matchCycle();
  void refereeChecks();
  void placeForKickOff();
  void restartAt(PlayMode m, Vec spot);
  void endOfHalfChecks();

  SimConfig cfg_;
  World world_;
  LabScript lab_;
  int time_ = 0;
  PlayMode mode_ = PlayMode::BeforeKickOff;
  int scoreLeft_ = 0, scoreRight_ = 0;
  bool kickedOff_ = false;
  bool secondHalf_ = false;
  bool laboratory_ = false;
  int kickoffCountdown_ = -1;  // steps until the automatic kick-off, -1 when not armed
  int modeCycles_ = 0;         // cycles spent in the current mode
  Side goalScorer_ = Side::Left;
  std::vector<std::string> referee_;
};

}  // namespace fieldsim
