#pragma once

#include <cstdint>

#include "runtime/HeteroPlayerSettings.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/Objects.h"
#include "worldmodel/StateSection.h"

// The small part of the world state: the message times, the match state, the counters and the
// two settings the state's answers need. About 400 bytes, written by most messages: the
// hand-over copies it whole every time, which costs less than keeping it marked.
struct WorldStateSmallPart {
  static constexpr int kMaxOpponents = 11;
  // Room of a team name, terminating zero included: names are cut to 63 characters.
  static constexpr int kMaxTeamName = 64;

  // Message times.
  Time timeLastSeeMessage;
  Time timeLastRecvSeeMessage;
  Time timeLastSenseMessage{0, 1};  // the last body message at cycle 0, stopped 1
  Time timeLastRecvSenseMessage;
  Time timeLastHearMessage;
  Time timeLastCatch;
  Time timeLastRefMessage;
  Time timeCheckBall;
  BallStatusT bsCheckBall = BS_ILLEGAL;

  // Match state.
  char strTeamName[kMaxTeamName] = "";
  char strOppTeamName[kMaxTeamName] = "";
  int iPlayerNumber = 0;
  SideT sideSide = SIDE_ILLEGAL;
  PlayModeT playMode = PM_BEFORE_KICK_OFF;
  int iGoalDiff = 0;
  int mGolsVorlaxa = 0;
  int mGolsOponente = 0;
  SideT m_sidePenalty = SIDE_ILLEGAL;
  bool m_bRecvThink = false;
  // Per opponent (shirt index), how many times it was reported to have changed player type.
  // The reader keeps its own count of the reports it has handled (SubstitutionCursor,
  // ViewCursors.h), so the pending set is "every opponent whose count grew", without a
  // container to copy.
  int mSubstitutions[kMaxOpponents] = {};
  // The offside line teammates reported, and when (player-side).
  double m_dCommOffsideX = UnknownDoubleValue;
  Time m_timeCommOffsideX;
  // The last team message decoded (ten symbols), and the players of each team the agent knew
  // fresh, added up over the cycles of play (once per cycle, after its body message; never in
  // stopped time), so that their mean per cycle can be told (player-side).
  char mUltimaMsgCZ[11] = "";
  int iNrTeammatesSeen = 0;
  int iNrOpponentsSeen = 0;
  // Sign factors of drawing coordinates.
  int m_iMultX = -1;
  int m_iMultY = 1;

  // The server's command counters as a body message reports them, and whether each changed at
  // the last report (player-side).
  int iCommandCounters[CMD_MAX_COMMANDS] = {};
  bool performedCommands[CMD_MAX_COMMANDS] = {};

  // The settings the answers need.
  double dPlayerConfThr = 0.88;
  double dGoalWidth = 14.02;
};

// Everything a server message can change in the world model, as one plain value: the object
// records, the message times, the match state, the heterogeneous type table and the set of
// substituted opponents. It holds no pointers and allocates nothing, so that copying it hands a
// complete, consistent picture from one thread to another.
//
// The hand-over copies it by parts. Four large sections carry a version (StateSection): the
// field marks (flags, goals, lines), the unknown players, the type table and the moving objects
// (ball, agent, teammates, opponents). They are read through getMarks(), getUnknownPlayers(),
// getTypes() and getMoving(), and written only through the matching edit...() accessors, or
// through the mutable object lookups, which mark the section of the record they return.
// copyChangedFrom copies a section only when its version differs and the small part
// (WorldStateSmallPart) always: between copies of one lineage the result equals a whole copy.
// The flags, the unknown players and the type table do not change for a coach after start-up,
// so a cycle's hand-over copies the moving objects and the small part, about a third of the
// state, and a publication that moved nothing copies the small part alone.
//
// Only the reception copy is written; the shared copy and the view change by copyChangedFrom
// alone (and the view's small part, where the reading side keeps its settings and the names).
//
// Besides the data it answers the questions that need nothing but the data: which record an
// object has, how confident a record is at the state's current time, who the goalies are, the
// walk over object sets and the per-object reads. The two settings those answers need (the
// client's confidence threshold and the server's goal width) travel with the state.
class WorldState : public WorldStateSmallPart {
 public:
  static constexpr int kMaxTeammates = 11;
  static constexpr int kMaxUnknownPlayers = 22;
  static constexpr int kMaxFlags = 55;
  static constexpr int kMaxLines = 4;
  static constexpr int kMaxHeteroPlayers = 18;

  // The sections, as the hand-over copies them.
  struct FieldMarks {
    FixedObject Flags[kMaxFlags];
    FixedObject Lines[kMaxLines];
  };
  struct UnknownPlayerTable {
    PlayerObject UnknownPlayers[kMaxUnknownPlayers];
    int iNrUnknownPlayers = 0;
  };
  struct TypeTable {
    HeteroPlayerSettings pt[kMaxHeteroPlayers];
  };
  // The records carry their types from the start.
  struct MovingObjects {
    MovingObjects();
    BallObject Ball;
    AgentObject agentObject;
    PlayerObject Teammates[kMaxTeammates];
    PlayerObject Opponents[kMaxOpponents];
  };
  enum SectionT { SECTION_MARKS, SECTION_UNKNOWN_PLAYERS, SECTION_TYPES, SECTION_MOVING };
  static constexpr int kSectionCount = SECTION_MOVING + 1;

  // Records carry their types, times start at cycle -1 (the last body message at cycle 0,
  // stopped 1), no side, before kick-off, no goals; every section at version 0.
  WorldState() = default;

  // ------------------------------------------------------------------ sections and hand-over
  const FieldMarks& getMarks() const { return mMarks.get(); }
  const UnknownPlayerTable& getUnknownPlayers() const { return mUnknownPlayers.get(); }
  const TypeTable& getTypes() const { return mTypes.get(); }
  const MovingObjects& getMoving() const { return mMoving.get(); }
  // Each raises its section's version: take one for one write, not across a hand-over.
  FieldMarks& editMarks() { return mMarks.edit(); }
  UnknownPlayerTable& editUnknownPlayers() { return mUnknownPlayers.edit(); }
  TypeTable& editTypes() { return mTypes.edit(); }
  MovingObjects& editMoving() { return mMoving.edit(); }
  std::uint64_t getSectionVersion(SectionT section) const;

  // Makes this state equal to `source` (a copy of the same lineage): the small part whole,
  // each section only when its version differs. Returns the number of sections copied.
  int copyChangedFrom(const WorldState& source);

  // ------------------------------------------------------------------ object table
  // The record of `o`, or nullptr. Total for every ObjectT value, in or out of range: players
  // with a shirt number are found in the player arrays (or the agent record when `o` is the
  // agent's type), flags and goals in Flags, lines in Lines, the ball in Ball; the two goalie
  // aliases are replaced by the goalie found and looked up again; anything else has none.
  // The mutable forms mark the section of the record they return as edited.
  Object* getObjectPtrFromType(ObjectT o);
  const Object* getObjectPtrFromType(ObjectT o) const;
  // The same lookup, limited to records that move (ball and players) or to players.
  DynamicObject* getDynamicPtrFromType(ObjectT o);
  const DynamicObject* getDynamicPtrFromType(ObjectT o) const;
  PlayerObject* getPlayerPtrFromType(ObjectT o);
  const PlayerObject* getPlayerPtrFromType(ObjectT o) const;

  // ------------------------------------------------------------------ time and confidence
  // A player's clock runs on body messages, a coach's (player number 0) on global views.
  Time getCurrentTime() const;
  int getCurrentCycle() const { return getCurrentTime().getTime(); }
  bool isTimeStopped() const { return getCurrentTime().isStopped(); }
  // Whether the last body message came in the cycle of the last visual message.
  bool isLastMessageSee() const { return timeLastSeeMessage == timeLastSenseMessage; }
  // Cycles from the own goalie's last catch to the last body message; 1000 when no catch was
  // recorded.
  int getTimeSinceLastCatch() const;

  // Confidence of the record of `o` at the current time; 0 without a record.
  double getConfidence(ObjectT o) const;
  // Confidence strictly above the client's threshold, and `o` is not the agent's own type.
  bool isConfidenceGood(ObjectT o) const;
  // The oldest sighting time that still has confidence c: the current time minus
  // (1 - c) * 100 cycles, truncated toward zero.
  Time getTimeFromConfidence(double c) const;

  // The goalkeepers as far as the picture tells (OBJECT_ILLEGAL when it does not): a player
  // flagged as goalie, else the fresh player deepest in its own half near the goal. A flagged
  // opponent goalie is remembered while it stays fresh.
  ObjectT getOppGoalieType() const;
  ObjectT getOwnGoalieType() const;

  // ------------------------------------------------------------------ walks over object sets
  // Members of `g` whose confidence is at least dConf, one per call, from the highest ObjectT
  // value down (or up with bForward). dConf -1 means the client's threshold for the player
  // sets and "every member" for flags and lines. OBJECT_ILLEGAL once the walk is over; iIndex
  // then keeps its previous value.
  ObjectT iterateObjectStart(int& iIndex, ObjectSetT g, double dConf = -1,
                             bool bForward = false) const;
  ObjectT iterateObjectNext(int& iIndex, ObjectSetT g, double dConf = -1,
                            bool bForward = false) const;
  void iterateObjectDone(int& iIndex) const { iIndex = -1; }
  // Whether o is in set g (objGoalie the goalie a set without goalie leaves out) with at least
  // confidence dConf: the test of each object a walk looks at.
  bool isMemberWithConfidence(ObjectT o, ObjectSetT g, ObjectT objGoalie, double dConf) const;

  // ------------------------------------------------------------------ per-object reads
  // Each is total: an object without a (suitable) record gives the fixed value noted.
  // A flag or goal: its fixed place for the own side and goal width; else posGlobal;
  // (-1000, -1000) without a record.
  VecPosition getGlobalPosition(ObjectT o) const;
  Time getTimeGlobalPosition(ObjectT o) const;            // cycle -20 without a record
  VecPosition getGlobalVelocity(ObjectT o) const;         // (-1000, -1000) for a still object
  Time getTimeGlobalVelocity(ObjectT o) const;            // cycle -20
  VecPosition getGlobalPositionLastSee(ObjectT o) const;  // (-1000, -1000)
  Time getTimeGlobalPositionLastSee(ObjectT o) const;     // cycle -20
  VecPosition getGlobalVelocityLastSee(ObjectT o) const;  // (-1000, -1000)
  VecPosition getRelativePosition(ObjectT o) const;       // (-1000, -1000)
  double getRelativeDistance(ObjectT o) const;            // -1000
  // Direction of the relative position, minus the agent's body angle relative to its neck when
  // bWithBody, normalised; -1000 without a record.
  AngDeg getRelativeAngle(ObjectT o, bool bWithBody = false) const;
  AngDeg getGlobalBodyAngle(ObjectT o) const;  // -1000 for anything but a player
  AngDeg getGlobalNeckAngle(ObjectT o) const;
  AngDeg getGlobalBodyAngleLastSee(ObjectT o) const;
  AngDeg getGlobalArmDirection(ObjectT o) const;
  Time getTimeGlobalAngles(ObjectT o) const;  // cycle -1 without a record
  Time getTimeGlobalArmDirection(ObjectT o) const;
  Time getTimeChangeInformation(ObjectT o) const;
  Time getTimeLastSeen(ObjectT o) const;
  Time getTimeLastSeenByMe(ObjectT o) const;
  Time getTimeLastHeard(ObjectT o) const;
  bool isKnownPlayer(ObjectT o) const;  // false without a record
  // A line's fixed direction for the own side; -1000 for anything that is not a line.
  AngDeg getGlobalAngle(ObjectT o) const;
  // The type index of a player's record; the agent's for anything that is not a player.
  int getHeteroPlayerType(ObjectT o) const;
  // A copy of the type record; an index outside 0..17 gives the default type 0.
  HeteroPlayerSettings getInfoHeteroPlayer(int iIndex) const;
  // The type record of a player, the agent's for anything that is not a player.
  HeteroPlayerSettings getHeteroInfoPlayer(ObjectT o) const;

  // ------------------------------------------------------------------ match state reads
  const char* getTeamName() const { return strTeamName; }
  const char* getOpponentTeamName() const { return strOppTeamName; }
  SideT getSide() const { return sideSide; }
  int getPlayerNumber() const { return iPlayerNumber; }
  PlayModeT getPlayMode() const { return playMode; }
  ObjectT getAgentObjectType() const { return mMoving.get().agentObject.getType(); }

  // Copies the name, cut to 63 characters; a null name gives the empty one.
  static void copyTeamName(char* strDest, const char* strName);

 private:
  StateSection<FieldMarks> mMarks;
  StateSection<UnknownPlayerTable> mUnknownPlayers;
  StateSection<TypeTable> mTypes;
  StateSection<MovingObjects> mMoving;

  // The goalie aliases replaced by the goalie they stand for; other values unchanged.
  ObjectT resolveGoalie(ObjectT o) const;
  // The record of a player named without alias; nullptr for anything but a shirt of a side.
  const PlayerObject* playerRecordOf(ObjectT o) const;

  // The opponent goalie last found by its goalie flag.
  mutable ObjectT mOppGoalie = OBJECT_ILLEGAL;

  // The search behind getOppGoalieType, which its answer remembers.
  ObjectT findOppGoalie() const;
  // The last answer of getOppGoalieType with everything it was computed from: the moving
  // objects' version (every write to a record raises it), the current time, the confidence
  // threshold, the goal width and the flagged goalie. While all of them are the same, so is the
  // answer; a walk over the opponents without goalie asks once per member.
  struct OppGoalieAnswer {
    bool bKnown = false;
    std::uint64_t iMovingVersion = 0;
    Time time;
    double dConfThr = 0;
    double dGoalWidth = 0;
    ObjectT flagged = OBJECT_ILLEGAL;
    ObjectT answer = OBJECT_ILLEGAL;
  };
  mutable OppGoalieAnswer mOppGoalieAnswer;
};
