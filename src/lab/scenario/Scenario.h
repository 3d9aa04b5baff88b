#pragma once

#include <optional>
#include <string>
#include <vector>

// A trainer scenario as its file describes it: who stands where, where the ball is and how it
// moves, how the play starts and which outcomes end a sample. Plain values; ScenarioReader
// fills them from a file and checks them, so that everything here is already consistent:
// names are unique, every role a placement names exists, relative placements form no cycle,
// every point a draw can give lies on the field, every success label is an outcome's label.
//
// Coordinates are the server's global field coordinates in metres (x from -52.5 at the left
// goal line to 52.5, y from -34 to 34), directions in degrees (0 along +x), speeds in metres
// per cycle, times in cycles.

namespace scenario {

struct Point {
  double x = 0;
  double y = 0;
};

// Half the field's length and width: a point lies on the field when |x| <= kFieldHalfLength and
// |y| <= kFieldHalfWidth.
constexpr double kFieldHalfLength = 52.5;
constexpr double kFieldHalfWidth = 34.0;
// Half the goal's width: the ball is in a goal beyond a goal line with |y| below this.
constexpr double kGoalHalfWidth = 7.01;

enum class TeamT { Own, Opponent };
// The team a kickable-ball condition asks about.
enum class AnyTeamT { Own, Opponent, Any };
enum class GoalT { Left, Right, Any };

// Where a role (or the ball) is put at the start of each sample.
struct Placement {
  enum class Kind {
    Fixed,     // at `at`
    Box,       // uniformly in the box from `min` to `max`
    Circle,    // uniformly in the disc of `radius` around `center`
    Relative,  // at the drawn position of role `role` plus `offset`
  };
  Kind kind = Kind::Fixed;
  Point at;
  Point min;
  Point max;
  Point center;
  double radius = 0;
  std::string role;  // Relative: the role it is placed from (for the ball: at that role's feet)
  Point offset;
};

// A player of the scene: chosen by shirt, or as the player of its team nearest a point (among
// those not chosen for an earlier role), at the start of each sample.
struct Role {
  std::string name;
  TeamT team = TeamT::Own;
  std::optional<int> shirt;      // 1 to 11
  std::optional<Point> nearest;  // when no shirt is given
  Placement placement;
  std::optional<double> body;  // the body direction to set; none: left as it is
  int line = 0;                // the line of the file that starts the role
};

// The ball at the start: a placement (Relative: at the feet of `role`, half a metre in front of
// it along its body direction) and a velocity.
struct Ball {
  Placement placement;
  Point velocity;
};

// A region of the field: a box or a disc.
struct Region {
  bool isCircle = false;
  Point min;
  Point max;
  Point center;
  double radius = 0;
};

// The conditions of one outcome; every one given must hold at once.
struct Outcome {
  std::string label;
  int after = 0;  // the outcome is looked at from this cycle of the observation on
  std::optional<Region> ballIn;
  std::optional<GoalT> ballInGoal;
  bool ballOut = false;
  std::optional<std::string> kickableByRole;
  std::optional<AnyTeamT> kickableByTeam;
  std::vector<std::string> playModes;  // the server's words, e.g. "goal_kick_r"
  std::optional<double> ballSlowerThan;
  bool timeLimit = false;
  int line = 0;
};

// The label a sample ends with when the time limit passes and no outcome holds.
inline const char* const kTimeLimitLabel = "time_limit";

struct Scenario {
  std::string name;
  int samples = 0;
  bool clearOthers = true;          // others = "clear" (true) or "keep"
  double clearRadius = 10.0;        // metres around every role's spot and the ball's
  std::vector<Role> roles;          // in file order
  std::vector<int> placementOrder;  // indices of roles so that a relative one follows its base
  Ball ball;
  std::string startPlayMode = "play_on";
  int timeLimit = 0;
  std::vector<Outcome> outcomes;  // in the order they are checked
  std::vector<std::string> successLabels;

  // The index of the role of that name, or -1.
  int roleIndex(const std::string& strName) const {
    for (std::size_t k = 0; k < roles.size(); ++k)
      if (roles[k].name == strName) return static_cast<int>(k);
    return -1;
  }
  // Every label a sample can end with, each once, in the order of first appearance; the time
  // limit's own label last unless an outcome already has it.
  std::vector<std::string> labels() const {
    std::vector<std::string> all;
    auto add = [&all](const std::string& label) {
      for (const std::string& known : all)
        if (known == label) return;
      all.push_back(label);
    };
    for (const Outcome& outcome : outcomes) add(outcome.label);
    add(kTimeLimitLabel);
    return all;
  }
  bool isSuccess(const std::string& label) const {
    for (const std::string& success : successLabels)
      if (success == label) return true;
    return false;
  }
};

}  // namespace scenario
