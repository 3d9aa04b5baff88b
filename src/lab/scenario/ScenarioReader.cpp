/*
 * Reads a scenario file into a Scenario and checks it. readScenarioText first screens the bytes:
 * it checks the UTF-8, then makes an ASCII-only copy with comment bytes blanked. It parses that
 * copy with toml++, and scenarioOf then walks the top table in a fixed order: name, samples,
 * others, clear_radius, roles, placement order, ball, start and end. Each helper throws a Fault
 * with a line and a message at the first problem, and readScenarioText catches it, so a result
 * holds either a whole scenario or one located error. Roles are read before the ball and the
 * outcomes, because those check role names against s.roles.
 */
#include "lab/scenario/ScenarioReader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "soccer/SoccerTypes.h"

namespace scenario {

namespace {

// This is the same limit that nameAt's message states and that isScenarioName checks.
constexpr std::size_t kMaxNameLength = 64;
constexpr int kMaxSamples = 1000000;
// It bounds both end's time_limit and an outcome's after.
constexpr int kMaxTimeLimit = 100000;

// The play modes a sample may start in: play on or a set piece for a side.
const char* const kStartModes[] = {
    "play_on",     "kick_off_l",           "kick_off_r",           "kick_in_l",     "kick_in_r",
    "free_kick_l", "free_kick_r",          "corner_kick_l",        "corner_kick_r", "goal_kick_l",
    "goal_kick_r", "indirect_free_kick_l", "indirect_free_kick_r",
};

// The first fault, thrown from where it is found to readScenarioText.
struct Fault {
  int iLine;
  std::string strWhat;
};

// The copy the parser reads has every byte in its place, so this line is also the line in the
// original file.
int lineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

// Marked noreturn, so helpers such as teamAt and startModeOf can end with fail() and need no
// return after it.
[[noreturn]] void fail(int iLine, const std::string& strWhat) {
  throw Fault{iLine, strWhat};
}

// Refuses every key of `table` outside `known`.
void onlyKeys(const toml::table& table, std::initializer_list<const char*> known,
              const std::string& strWhere) {
  for (auto&& [key, node] : table) {
    const std::string_view name = key.str();  // a lambda may not capture the binding itself
    const bool bKnown =
        std::any_of(known.begin(), known.end(), [name](const char* k) { return name == k; });
    if (!bKnown) {
      // The key's own line is used when the parser recorded one; otherwise the line of its value
      // is used.
      const int iLine =
          key.source().begin.line > 0 ? static_cast<int>(key.source().begin.line) : lineOf(node);
      fail(iLine, "unknown key \"" + std::string(key.str()) + "\" in " + strWhere);
    }
  }
}

const toml::table& tableAt(const toml::node& node, const std::string& strWhat) {
  const toml::table* table = node.as_table();
  if (table == nullptr) fail(lineOf(node), strWhat + " must be a table");
  return *table;
}

double numberAt(const toml::node& node, const std::string& strWhat) {
  if (!node.is_number()) fail(lineOf(node), strWhat + " must be a number");
  // is_number accepts both integers and floats, and value<double> converts either. The finite
  // check then refuses the inf and nan that TOML allows.
  const double d = node.value<double>().value_or(0);
  if (!std::isfinite(d)) fail(lineOf(node), strWhat + " must be a finite number");
  return d;
}

long long integerAt(const toml::node& node, const std::string& strWhat, long long iMin,
                    long long iMax) {
  if (!node.is_integer()) fail(lineOf(node), strWhat + " must be a whole number");
  const long long i = node.value<long long>().value_or(0);
  // Example: shirt = 12 against the range 1 to 11 fails with "must be from 1 to 11, not 12".
  if (i < iMin || i > iMax)
    fail(lineOf(node), strWhat + " must be from " + std::to_string(iMin) + " to " +
                           std::to_string(iMax) + ", not " + std::to_string(i));
  return i;
}

std::string stringAt(const toml::node& node, const std::string& strWhat) {
  if (!node.is_string()) fail(lineOf(node), strWhat + " must be a string");
  return node.value<std::string>().value_or("");
}

bool trueAt(const toml::node& node, const std::string& strWhat) {
  // Both false and a non-boolean are refused, so a flag condition exists only when it is written
  // as true.
  if (!node.is_boolean() || !node.value<bool>().value_or(false))
    fail(lineOf(node), strWhat + " must be true (leave it out otherwise)");
  return true;
}

std::string nameAt(const toml::node& node, const std::string& strWhat) {
  const std::string strName = stringAt(node, strWhat);
  if (!isScenarioName(strName))
    fail(lineOf(node), strWhat + " \"" + strName +
                           "\" must be 1 to 64 characters of a-z, 0-9, '-' and '_', starting "
                           "with a letter");
  return strName;
}

Point pointAt(const toml::node& node, const std::string& strWhat) {
  const toml::array* array = node.as_array();
  // A point must have exactly two elements; [1, 2, 3] and [1] are both refused.
  if (array == nullptr || array->size() != 2)
    fail(lineOf(node), strWhat + " must be a point [x, y]");
  return {numberAt(*array->get(0), strWhat + "'s x"), numberAt(*array->get(1), strWhat + "'s y")};
}

bool onField(Point p) {
  // The bounds are inclusive: x = 52.5 or y = -34 still counts as on the field.
  return std::fabs(p.x) <= kFieldHalfLength && std::fabs(p.y) <= kFieldHalfWidth;
}

std::string shown(Point p) {
  std::ostringstream out;
  out << "[" << p.x << ", " << p.y << "]";
  return out.str();
}

void requireOnField(Point p, int iLine, const std::string& strWhat) {
  if (!onField(p))
    fail(iLine, strWhat + " " + shown(p) +
                    " lies outside the field (x from -52.5 to 52.5, y "
                    "from -34 to 34)");
}

// A box { min = [x, y], max = [x, y] } or a disc { center = [x, y], radius = r }, as `kind`
// says.
Region regionAt(const toml::node& node, bool isCircle, const std::string& strWhat) {
  const toml::table& table = tableAt(node, strWhat);
  Region region;
  region.isCircle = isCircle;
  if (isCircle) {
    onlyKeys(table, {"center", "radius"}, strWhat);
    if (!table.contains("center") || !table.contains("radius"))
      fail(lineOf(node), strWhat + " needs a center and a radius");
    region.center = pointAt(*table.get("center"), strWhat + "'s center");
    region.radius = numberAt(*table.get("radius"), strWhat + "'s radius");
    // A radius of 0 is allowed and makes the disc a single point.
    if (region.radius < 0) fail(lineOf(*table.get("radius")), strWhat + "'s radius is negative");
    return region;
  }
  onlyKeys(table, {"min", "max"}, strWhat);
  if (!table.contains("min") || !table.contains("max"))
    fail(lineOf(node), strWhat + " needs a min and a max");
  region.min = pointAt(*table.get("min"), strWhat + "'s min");
  region.max = pointAt(*table.get("max"), strWhat + "'s max");
  // Equal corners are allowed, which gives a line or a single point.
  if (region.min.x > region.max.x || region.min.y > region.max.y)
    fail(lineOf(node),
         strWhat + "'s min " + shown(region.min) + " lies above its max " + shown(region.max));
  return region;
}

// Reads the one placement key of a role or the ball table; `relativeKey` is "relative" for a
// role, "at_role" for the ball. None, or more than one, is a fault.
Placement placementOf(const toml::table& table, int iLine, const char* relativeKey,
                      const std::string& strWhat) {
  // All four keys are counted before any of them is read, so two position keys are refused even
  // when each would be valid alone.
  const char* const keys[] = {"at", "box", "circle", relativeKey};
  int nGiven = 0;
  for (const char* key : keys) nGiven += table.contains(key) ? 1 : 0;
  if (nGiven != 1)
    fail(iLine, strWhat + " needs exactly one position: at, box, circle or " + relativeKey);
  Placement p;
  if (const toml::node* node = table.get("at")) {
    p.kind = Placement::Kind::Fixed;
    p.at = pointAt(*node, strWhat + "'s at");
    requireOnField(p.at, lineOf(*node), strWhat + "'s position");
  } else if (const toml::node* node = table.get("box")) {
    const Region box = regionAt(*node, false, strWhat + "'s box");
    p.kind = Placement::Kind::Box;
    p.min = box.min;
    p.max = box.max;
    requireOnField(p.min, lineOf(*node), strWhat + "'s box corner");
    requireOnField(p.max, lineOf(*node), strWhat + "'s box corner");
  } else if (const toml::node* node = table.get("circle")) {
    const Region disc = regionAt(*node, true, strWhat + "'s circle");
    p.kind = Placement::Kind::Circle;
    p.center = disc.center;
    p.radius = disc.radius;
    // Only the corners of the disc's bounding square are checked. For example, center [50, 0] with
    // radius 3 fails, because 53 is above 52.5.
    requireOnField({disc.center.x - disc.radius, disc.center.y - disc.radius}, lineOf(*node),
                   strWhat + "'s circle reaches the point");
    requireOnField({disc.center.x + disc.radius, disc.center.y + disc.radius}, lineOf(*node),
                   strWhat + "'s circle reaches the point");
  } else if (const toml::node* node = table.get(relativeKey)) {
    p.kind = Placement::Kind::Relative;
    // The string form is taken for either key, so a role's relative = "name" is accepted too, with
    // a zero offset. The table form needs role and may give offset.
    if (node->is_string()) {  // the ball's at_role = "name"
      p.role = nameAt(*node, strWhat + "'s " + relativeKey);
    } else {
      const toml::table& relative = tableAt(*node, strWhat + "'s " + relativeKey);
      onlyKeys(relative, {"role", "offset"}, strWhat + "'s " + relativeKey);
      if (!relative.contains("role"))
        fail(lineOf(*node), strWhat + "'s " + relativeKey + " needs a role");
      // Without an offset key, the offset stays [0, 0].
      p.role = nameAt(*relative.get("role"), strWhat + "'s " + relativeKey + " role");
      if (const toml::node* offset = relative.get("offset"))
        p.offset = pointAt(*offset, strWhat + "'s offset");
    }
  }
  return p;
}

TeamT teamAt(const toml::node& node, const std::string& strWhat) {
  const std::string strTeam = stringAt(node, strWhat);
  if (strTeam == "own") return TeamT::Own;
  if (strTeam == "opponent") return TeamT::Opponent;
  fail(lineOf(node), strWhat + " must be \"own\" or \"opponent\", not \"" + strTeam + "\"");
}

Role roleOf(const toml::node& node, int iIndex) {
  // Positions count from 1 in messages, so the first [[role]] is "role 1".
  const std::string strWhere = "role " + std::to_string(iIndex + 1);
  const toml::table& table = tableAt(node, strWhere);
  // The position keys are allowed here, and placementOf then checks that exactly one of them is
  // given.
  onlyKeys(table, {"name", "team", "shirt", "nearest", "at", "box", "circle", "relative", "body"},
           strWhere);
  Role role;
  role.line = lineOf(node);
  if (!table.contains("name")) fail(role.line, strWhere + " has no name");
  role.name = nameAt(*table.get("name"), strWhere + "'s name");
  const std::string strWhat = "role \"" + role.name + "\"";
  if (!table.contains("team")) fail(role.line, strWhat + " has no team (\"own\" or \"opponent\")");
  role.team = teamAt(*table.get("team"), strWhat + "'s team");
  const bool bShirt = table.contains("shirt");
  const bool bNearest = table.contains("nearest");
  // Comparing the two flags catches both faults at once: both keys given, or neither.
  if (bShirt == bNearest)
    fail(role.line, strWhat + " needs exactly one of shirt (a number) or nearest (a point)");
  if (bShirt)
    role.shirt = static_cast<int>(integerAt(*table.get("shirt"), strWhat + "'s shirt", 1, 11));
  if (bNearest) {
    role.nearest = pointAt(*table.get("nearest"), strWhat + "'s nearest");
    requireOnField(*role.nearest, lineOf(*table.get("nearest")), strWhat + "'s nearest point");
  }
  // The role's own line is passed, so a missing or doubled position is reported at the role's
  // table.
  role.placement = placementOf(table, role.line, "relative", strWhat);
  // The body direction may be any finite number of degrees; no range is checked.
  if (const toml::node* body = table.get("body")) role.body = numberAt(*body, strWhat + "'s body");
  return role;
}

// The bounding box of every position a role's draw can give, or none while its base is not
// known yet.
struct Bounds {
  Point min;
  Point max;
};

// A Relative placement gets its base's box shifted by the offset. It gets none until the base has
// bounds, which is how orderPlacements knows the role must wait.
std::optional<Bounds> boundsOf(const Placement& p, const std::vector<std::optional<Bounds>>& roles,
                               const Scenario& s) {
  switch (p.kind) {
    case Placement::Kind::Fixed:
      return Bounds{p.at, p.at};
    case Placement::Kind::Box:
      return Bounds{p.min, p.max};
    case Placement::Kind::Circle:
      return Bounds{{p.center.x - p.radius, p.center.y - p.radius},
                    {p.center.x + p.radius, p.center.y + p.radius}};
    case Placement::Kind::Relative: {
      // roleIndex is not -1 here, because orderPlacements has already refused every unknown base
      // name.
      const std::optional<Bounds>& base = roles[static_cast<std::size_t>(s.roleIndex(p.role))];
      if (!base) return std::nullopt;
      return Bounds{{base->min.x + p.offset.x, base->min.y + p.offset.y},
                    {base->max.x + p.offset.x, base->max.y + p.offset.y}};
    }
  }
  return std::nullopt;
}

// Orders the roles so that each relative one follows its base, and checks that every position
// a relative draw can give lies on the field. A cycle is reported at the first role in it.
void orderPlacements(Scenario& s) {
  std::vector<std::optional<Bounds>> bounds(s.roles.size());
  for (const Role& role : s.roles) {
    // Unknown base names are refused before any bounds are computed, so boundsOf never indexes
    // with -1.
    if (role.placement.kind == Placement::Kind::Relative && s.roleIndex(role.placement.role) < 0)
      fail(role.line, "role \"" + role.name + "\" is placed relative to \"" + role.placement.role +
                          "\", which no role is named");
  }
  std::vector<bool> placed(s.roles.size(), false);
  // Each pass places, in file order, every unplaced role whose base already has bounds. Example:
  // with A relative to B and B fixed, in the file order A, B, the first pass skips A and places B,
  // and the second places A, which gives placementOrder [1, 0].
  while (s.placementOrder.size() < s.roles.size()) {
    bool bProgress = false;
    for (std::size_t k = 0; k < s.roles.size(); ++k) {
      if (placed[k]) continue;
      std::optional<Bounds> b = boundsOf(s.roles[k].placement, bounds, s);
      if (!b) continue;
      // For a Relative role, this is the only check of where its draw can land. A Fixed, Box or
      // Circle role was already checked in placementOf, and the same test passes again here.
      for (Point corner : {b->min, b->max})
        if (!onField(corner))
          fail(s.roles[k].line, "role \"" + s.roles[k].name + "\" can be placed at " +
                                    shown(corner) + ", which lies outside the field");
      bounds[k] = b;
      placed[k] = true;
      s.placementOrder.push_back(static_cast<int>(k));
      bProgress = true;
    }
    // A pass that places nothing while roles remain means each remaining role waits on another
    // remaining role. The first of them in file order is the one reported.
    if (!bProgress) {
      for (std::size_t k = 0; k < s.roles.size(); ++k)
        if (!placed[k])
          fail(s.roles[k].line, "role \"" + s.roles[k].name +
                                    "\" is placed relative to a cycle of roles that leads back "
                                    "to it");
    }
  }
}

Ball ballOf(const toml::node& node, const Scenario& s) {
  const toml::table& table = tableAt(node, "ball");
  onlyKeys(table, {"at", "box", "circle", "at_role", "velocity"}, "ball");
  Ball ball;
  ball.placement = placementOf(table, lineOf(node), "at_role", "the ball");
  // The named role must exist, and s.roles is complete by now because scenarioOf reads the roles
  // first.
  if (ball.placement.kind == Placement::Kind::Relative && s.roleIndex(ball.placement.role) < 0)
    fail(lineOf(*table.get("at_role")),
         "the ball is at the feet of \"" + ball.placement.role + "\", which no role is named");
  // Without a velocity key, the ball's velocity stays [0, 0]; its values are not range-checked.
  if (const toml::node* velocity = table.get("velocity"))
    ball.velocity = pointAt(*velocity, "the ball's velocity");
  return ball;
}

std::string startModeOf(const toml::node& node) {
  const toml::table& table = tableAt(node, "start");
  onlyKeys(table, {"play_mode"}, "start");
  const toml::node* mode = table.get("play_mode");
  // An empty [start] table is allowed and means play_on, the same as having no [start] at all.
  if (mode == nullptr) return "play_on";
  const std::string strMode = stringAt(*mode, "start's play_mode");
  for (const char* known : kStartModes)
    if (strMode == known) return strMode;
  fail(lineOf(*mode), "start's play_mode \"" + strMode +
                          "\" is neither play_on nor a set piece for a side (e.g. free_kick_l)");
}

bool isPlayModeWord(const std::string& strWord) {
  // Every mode the PlayModeT type lists below PM_ILLEGAL is accepted, so an outcome may name modes
  // that start refuses.
  for (int i = 0; i < PM_ILLEGAL; ++i)
    if (strWord == SoccerTypes::getPlayModeStr(static_cast<PlayModeT>(i))) return true;
  return false;
}

Outcome outcomeOf(const toml::node& node, int iIndex, const Scenario& s) {
  const std::string strWhere = "outcome " + std::to_string(iIndex + 1);
  const toml::table& table = tableAt(node, strWhere);
  onlyKeys(table,
           {"label", "after", "ball_in", "ball_in_goal", "ball_out", "kickable_by",
            "kickable_by_team", "play_mode", "ball_slower_than", "time_limit"},
           strWhere);
  Outcome o;
  o.line = lineOf(node);
  if (!table.contains("label")) fail(o.line, strWhere + " has no label");
  o.label = nameAt(*table.get("label"), strWhere + "'s label");
  const std::string strWhat = "outcome \"" + o.label + "\"";
  if (const toml::node* after = table.get("after"))
    o.after = static_cast<int>(integerAt(*after, strWhat + "'s after", 0, kMaxTimeLimit));
  int nConditions = 0;
  if (const toml::node* region = table.get("ball_in")) {
    const toml::table* t = region->as_table();
    // The shape is chosen by whether a center key is present. A table that mixes center with min
    // or max then fails in regionAt's key check, and a value that is not a table fails in tableAt.
    const bool isCircle = t != nullptr && t->contains("center");
    o.ballIn = regionAt(*region, isCircle, strWhat + "'s ball_in");
    ++nConditions;
  }
  if (const toml::node* goal = table.get("ball_in_goal")) {
    const std::string strGoal = stringAt(*goal, strWhat + "'s ball_in_goal");
    if (strGoal == "left")
      o.ballInGoal = GoalT::Left;
    else if (strGoal == "right")
      o.ballInGoal = GoalT::Right;
    else if (strGoal == "any")
      o.ballInGoal = GoalT::Any;
    else
      fail(lineOf(*goal), strWhat + "'s ball_in_goal must be \"left\", \"right\" or \"any\"");
    ++nConditions;
  }
  if (const toml::node* out = table.get("ball_out")) {
    o.ballOut = trueAt(*out, strWhat + "'s ball_out");
    ++nConditions;
  }
  if (const toml::node* role = table.get("kickable_by")) {
    o.kickableByRole = nameAt(*role, strWhat + "'s kickable_by");
    // The outcomes are read after the roles, so this name check sees every role.
    if (s.roleIndex(*o.kickableByRole) < 0)
      fail(lineOf(*role),
           strWhat + "'s kickable_by names \"" + *o.kickableByRole + "\", which no role is named");
    ++nConditions;
  }
  if (const toml::node* team = table.get("kickable_by_team")) {
    const std::string strTeam = stringAt(*team, strWhat + "'s kickable_by_team");
    if (strTeam == "own")
      o.kickableByTeam = AnyTeamT::Own;
    else if (strTeam == "opponent")
      o.kickableByTeam = AnyTeamT::Opponent;
    else if (strTeam == "any")
      o.kickableByTeam = AnyTeamT::Any;
    else
      fail(lineOf(*team), strWhat + "'s kickable_by_team must be \"own\", \"opponent\" or \"any\"");
    ++nConditions;
  }
  if (const toml::node* modes = table.get("play_mode")) {
    const toml::array* array = modes->as_array();
    // An empty list is refused, as is a single string that is not in a list.
    if (array == nullptr || array->empty())
      fail(lineOf(*modes), strWhat + "'s play_mode must be a list of play modes");
    for (const toml::node& mode : *array) {
      const std::string strMode = stringAt(mode, strWhat + "'s play_mode");
      if (!isPlayModeWord(strMode))
        fail(lineOf(mode), strWhat + "'s play_mode \"" + strMode + "\" is no play mode");
      o.playModes.push_back(strMode);
    }
    ++nConditions;
  }
  if (const toml::node* speed = table.get("ball_slower_than")) {
    o.ballSlowerThan = numberAt(*speed, strWhat + "'s ball_slower_than");
    // A limit of 0 or below is refused, since no speed lies below it.
    if (*o.ballSlowerThan <= 0)
      fail(lineOf(*speed), strWhat + "'s ball_slower_than must be above 0");
    ++nConditions;
  }
  if (const toml::node* limit = table.get("time_limit")) {
    o.timeLimit = trueAt(*limit, strWhat + "'s time_limit");
    ++nConditions;
  }
  // An outcome must have at least one condition; counting them is the only purpose of nConditions.
  if (nConditions == 0) fail(o.line, strWhat + " has no condition");
  return o;
}

void readEnd(const toml::node& node, Scenario& s) {
  const toml::table& table = tableAt(node, "end");
  onlyKeys(table, {"time_limit", "success", "outcome"}, "end");
  if (!table.contains("time_limit")) fail(lineOf(node), "end has no time_limit (in cycles)");
  s.timeLimit =
      static_cast<int>(integerAt(*table.get("time_limit"), "end's time_limit", 1, kMaxTimeLimit));
  // The outcomes are optional. With none, the only label a sample can end with is the time
  // limit's.
  if (const toml::node* outcomes = table.get("outcome")) {
    const toml::array* array = outcomes->as_array();
    if (array == nullptr) fail(lineOf(*outcomes), "end's outcome must be a list ([[end.outcome]])");
    for (std::size_t k = 0; k < array->size(); ++k)
      s.outcomes.push_back(outcomeOf(*array->get(k), static_cast<int>(k), s));
  }
  const toml::node* success = table.get("success");
  const toml::array* labels = success != nullptr ? success->as_array() : nullptr;
  if (labels == nullptr || labels->empty())
    fail(success != nullptr ? lineOf(*success) : lineOf(node),
         "end has no success label (success = [\"label\", ...])");
  // s.labels() includes the time limit's label, so success = ["time_limit"] is valid even without
  // outcomes. This is why the outcomes must be read first.
  const std::vector<std::string> known = s.labels();
  for (const toml::node& label : *labels) {
    // The same label may be listed more than once; repeats are not refused.
    const std::string strLabel = nameAt(label, "a success label");
    if (std::find(known.begin(), known.end(), strLabel) == known.end())
      fail(lineOf(label), "the success label \"" + strLabel + "\" is no outcome's label");
    s.successLabels.push_back(strLabel);
  }
}

Scenario scenarioOf(const toml::table& top) {
  onlyKeys(top, {"name", "samples", "others", "clear_radius", "role", "ball", "start", "end"},
           "the scenario");
  Scenario s;
  if (!top.contains("name")) fail(1, "the scenario has no name");
  s.name = nameAt(*top.get("name"), "the scenario's name");
  if (!top.contains("samples")) fail(1, "the scenario has no samples (how many to run)");
  s.samples = static_cast<int>(integerAt(*top.get("samples"), "samples", 1, kMaxSamples));
  if (const toml::node* others = top.get("others")) {
    const std::string strOthers = stringAt(*others, "others");
    if (strOthers != "clear" && strOthers != "keep")
      fail(lineOf(*others), "others must be \"clear\" or \"keep\", not \"" + strOthers + "\"");
    s.clearOthers = strOthers == "clear";
  }
  if (const toml::node* radius = top.get("clear_radius")) {
    s.clearRadius = numberAt(*radius, "clear_radius");
    // 105 is the full length of the field, twice kFieldHalfLength.
    if (s.clearRadius <= 0 || s.clearRadius > 2 * kFieldHalfLength)
      fail(lineOf(*radius), "clear_radius must be above 0 and at most 105");
  }
  if (const toml::node* roles = top.get("role")) {
    const toml::array* array = roles->as_array();
    if (array == nullptr) fail(lineOf(*roles), "role must be a list of tables ([[role]])");
    std::set<std::string> names;
    for (std::size_t k = 0; k < array->size(); ++k) {
      Role role = roleOf(*array->get(k), static_cast<int>(k));
      // The set catches a name used twice in any two roles, not only in neighbouring ones.
      if (!names.insert(role.name).second)
        fail(role.line, "the role \"" + role.name + "\" is named twice");
      // Only roles chosen by shirt are compared, and only within one team: own 9 and opponent 9
      // may both appear.
      for (const Role& earlier : s.roles)
        if (role.shirt && earlier.shirt == role.shirt && earlier.team == role.team)
          fail(role.line, "the roles \"" + earlier.name + "\" and \"" + role.name +
                              "\" name the same player (shirt " + std::to_string(*role.shirt) +
                              ")");
      s.roles.push_back(std::move(role));
    }
  }
  // This fills placementOrder, which drawSample walks for every sample.
  orderPlacements(s);
  if (!top.contains("ball")) fail(1, "the scenario has no [ball] table");
  s.ball = ballOf(*top.get("ball"), s);
  if (const toml::node* start = top.get("start")) s.startPlayMode = startModeOf(*start);
  if (!top.contains("end")) fail(1, "the scenario has no [end] table");
  readEnd(*top.get("end"), s);
  return s;
}

// The first byte of `text` that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or npos. TOML is UTF-8, and the parser is given only
// text that is: some ill-formed input reaches undefined behaviour inside it.
std::size_t firstBadUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int nMore = 0;
    unsigned int min = 0;
    unsigned int cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      nMore = 1, min = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      nMore = 2, min = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      nMore = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return i;
    }
    for (int k = 1; k <= nMore; ++k) {
      // A sequence cut off by the end of the text is reported at its lead byte.
      if (i + k >= text.size()) return i;
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Examples: E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to D800, a
    // surrogate; F4 90 80 80 decodes to 0x110000, above the top.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += static_cast<std::size_t>(nMore) + 1;
  }
  return std::string::npos;
}

// The text as the parser gets it: ASCII alone. TOML allows nothing else outside strings and
// comments, a scenario's strings are names, labels and words of ASCII, and the parser (toml++
// 3.3) reaches undefined behaviour classifying some other characters, so it never sees one: a
// comment's are blanked (byte for byte, so lines and columns stay), any other, and any control
// character but tab and the line ends, is refused (its offset in *pBad). Strings: "..." and
// """...""" with backslash escapes, '...' and '''...''' without; comments: # to the line end.
std::string asciiForParser(const std::string& text, std::size_t* pBad) {
  enum class In { Code, Comment, Basic, MultiBasic, Literal, MultiLiteral } in = In::Code;
  // compare() clamps the count at the end of the text, so near the end a shorter tail simply does
  // not match.
  auto at = [&text](std::size_t i, const char* what) { return text.compare(i, 3, what) == 0; };
  std::string out = text;
  *pBad = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char u = static_cast<unsigned char>(c);
    // Tab, LF and CR are the only control characters allowed; DEL counts as a control character.
    const bool bControl = (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F;
    // A non-ASCII byte is refused inside strings as well, not only in code.
    if (bControl || (u >= 0x80 && in != In::Comment)) {
      *pBad = i;
      return out;
    }
    if (u >= 0x80) {
      // Each byte becomes one space, so a multibyte character becomes as many spaces and every
      // later offset stays the same.
      out[i] = ' ';
      continue;
    }
    switch (in) {
      case In::Code:
        // The triple quotes are tested before the single ones, so """ opens a multi-line string
        // instead of an empty string.
        if (c == '#')
          in = In::Comment;
        else if (at(i, "\"\"\""))
          in = In::MultiBasic, i += 2;
        else if (at(i, "'''"))
          in = In::MultiLiteral, i += 2;
        else if (c == '"')
          in = In::Basic;
        else if (c == '\'')
          in = In::Literal;
        break;
      case In::Comment:
        if (c == '\n') in = In::Code;
        break;
      case In::Basic:
        // An escape skips the next character, so \" does not end the string. The skip happens only
        // when that character is ASCII, so a non-ASCII byte still reaches the check at the top.
        if (c == '\\' && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0x80)
          ++i;
        else if (c == '"' || c == '\n')
          in = In::Code;
        break;
      case In::MultiBasic:
        if (c == '\\' && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0x80)
          ++i;
        else if (at(i, "\"\"\""))
          in = In::Code, i += 2;
        break;
      case In::Literal:
        // Literal strings have no escapes, so the first quote closes them.
        if (c == '\'' || c == '\n') in = In::Code;
        break;
      case In::MultiLiteral:
        if (at(i, "'''")) in = In::Code, i += 2;
        break;
    }
  }
  return out;
}

}  // namespace

bool isScenarioName(const std::string& strName) {
  if (strName.empty() || strName.size() > kMaxNameLength) return false;
  if (strName[0] < 'a' || strName[0] > 'z') return false;
  for (char c : strName) {
    const bool bAllowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!bAllowed) return false;
  }
  return true;
}

std::string ScenarioReadResult::errorText(const std::string& strFile) const {
  // Successful results give an empty text.
  if (ok()) return "";
  std::string text = strFile;
  // The line and the column appear only when set, as in "a.toml:12:5: ..." or "a.toml: cannot be
  // read".
  if (iLine > 0) text += ":" + std::to_string(iLine);
  if (iColumn > 0) text += ":" + std::to_string(iColumn);
  return text + ": " + strError;
}

ScenarioReadResult readScenarioText(const std::string& strText) {
  ScenarioReadResult result;
  // The UTF-8 check comes first, so a broken multibyte sequence is reported as such, and
  // asciiForParser runs only on text that passes.
  std::size_t bad = firstBadUtf8(strText);
  const char* strWhy = "the text is not UTF-8";
  std::string ascii;
  if (bad == std::string::npos) {
    ascii = asciiForParser(strText, &bad);
    strWhy = "a control character, or one that is not ASCII outside comments";
  }
  if (bad != std::string::npos) {
    const std::size_t newline = bad == 0 ? std::string::npos : strText.rfind('\n', bad - 1);
    const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
    const auto before = strText.begin() + static_cast<std::ptrdiff_t>(bad);
    result.iLine = 1 + static_cast<int>(std::count(strText.begin(), before, '\n'));
    result.iColumn = static_cast<int>(bad - lineStart) + 1;  // in bytes
    result.strError = std::string("does not parse: ") + strWhy;
    return result;
  }
  toml::table top;
  try {
    // The ASCII copy is parsed, and its positions are those of the original text.
    top = toml::parse(ascii);
  } catch (const toml::parse_error& error) {
    result.iLine = static_cast<int>(error.source().begin.line);
    result.iColumn = static_cast<int>(error.source().begin.column);
    result.strError = "does not parse: " + std::string(error.description());
    return result;
  }
  try {
    result.scenario = scenarioOf(top);
  } catch (const Fault& fault) {
    result.iLine = fault.iLine;
    result.strError = fault.strWhat;
  }
  return result;
}

ScenarioReadResult readScenarioFile(const std::string& strPath) {
  // Binary mode hands the bytes to the checks unchanged, with no line-end translation.
  std::ifstream in(strPath, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // This tests the ifstream, not the string stream, so it reports a file that could not be opened.
  if (!in) {
    ScenarioReadResult result;
    result.strError = "cannot be read";
    return result;
  }
  return readScenarioText(text.str());
}

}  // namespace scenario
