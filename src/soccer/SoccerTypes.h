#pragma once

#include <cstddef>

#include "geometry/Geometry.h"
#include "soccer/Time.h"

// The client's vocabulary for the soccer server's world. The numeric values of
// every enumeration are fixed: several are used as table indices. Each has int
// as its underlying type, so that any number cast to it is a defined value that
// the conversions below answer with the illegal value.

enum ObjectT : int {
  OBJECT_BALL = 0,
  OBJECT_GOAL_L,
  OBJECT_GOAL_R,
  OBJECT_GOAL_UNKNOWN,
  OBJECT_LINE_L,
  OBJECT_LINE_R,
  OBJECT_LINE_B,
  OBJECT_LINE_T,
  OBJECT_FLAG_L_T,  // 8, the first flag
  OBJECT_FLAG_T_L_50,
  OBJECT_FLAG_T_L_40,
  OBJECT_FLAG_T_L_30,
  OBJECT_FLAG_T_L_20,
  OBJECT_FLAG_T_L_10,
  OBJECT_FLAG_T_0,
  OBJECT_FLAG_C_T,
  OBJECT_FLAG_T_R_10,
  OBJECT_FLAG_T_R_20,
  OBJECT_FLAG_T_R_30,
  OBJECT_FLAG_T_R_40,
  OBJECT_FLAG_T_R_50,
  OBJECT_FLAG_R_T,
  OBJECT_FLAG_R_T_30,
  OBJECT_FLAG_R_T_20,
  OBJECT_FLAG_R_T_10,
  OBJECT_FLAG_G_R_T,
  OBJECT_FLAG_R_0,
  OBJECT_FLAG_G_R_B,
  OBJECT_FLAG_R_B_10,
  OBJECT_FLAG_R_B_20,
  OBJECT_FLAG_R_B_30,
  OBJECT_FLAG_R_B,
  OBJECT_FLAG_B_R_50,
  OBJECT_FLAG_B_R_40,
  OBJECT_FLAG_B_R_30,
  OBJECT_FLAG_B_R_20,
  OBJECT_FLAG_B_R_10,
  OBJECT_FLAG_C_B,
  OBJECT_FLAG_B_0,
  OBJECT_FLAG_B_L_10,
  OBJECT_FLAG_B_L_20,
  OBJECT_FLAG_B_L_30,
  OBJECT_FLAG_B_L_40,
  OBJECT_FLAG_B_L_50,
  OBJECT_FLAG_L_B,
  OBJECT_FLAG_L_B_30,
  OBJECT_FLAG_L_B_20,
  OBJECT_FLAG_L_B_10,
  OBJECT_FLAG_G_L_B,
  OBJECT_FLAG_L_0,
  OBJECT_FLAG_G_L_T,
  OBJECT_FLAG_L_T_10,
  OBJECT_FLAG_L_T_20,
  OBJECT_FLAG_L_T_30,
  OBJECT_FLAG_P_L_T,
  OBJECT_FLAG_P_L_C,
  OBJECT_FLAG_P_L_B,
  OBJECT_FLAG_P_R_T,
  OBJECT_FLAG_P_R_C,
  OBJECT_FLAG_P_R_B,
  OBJECT_FLAG_C,      // 60, the last flag
  OBJECT_TEAMMATE_1,  // 61
  OBJECT_TEAMMATE_2,
  OBJECT_TEAMMATE_3,
  OBJECT_TEAMMATE_4,
  OBJECT_TEAMMATE_5,
  OBJECT_TEAMMATE_6,
  OBJECT_TEAMMATE_7,
  OBJECT_TEAMMATE_8,
  OBJECT_TEAMMATE_9,
  OBJECT_TEAMMATE_10,
  OBJECT_TEAMMATE_11,
  OBJECT_TEAMMATE_UNKNOWN,  // 72
  OBJECT_OPPONENT_1,        // 73
  OBJECT_OPPONENT_2,
  OBJECT_OPPONENT_3,
  OBJECT_OPPONENT_4,
  OBJECT_OPPONENT_5,
  OBJECT_OPPONENT_6,
  OBJECT_OPPONENT_7,
  OBJECT_OPPONENT_8,
  OBJECT_OPPONENT_9,
  OBJECT_OPPONENT_10,
  OBJECT_OPPONENT_11,
  OBJECT_OPPONENT_UNKNOWN,  // 84
  OBJECT_PLAYER_UNKNOWN,
  OBJECT_UNKNOWN,
  OBJECT_TEAMMATE_GOALIE,
  OBJECT_OPPONENT_GOALIE,
  OBJECT_ILLEGAL,  // 89
  OBJECT_MAX_OBJECTS
};

enum ObjectSetT : int {
  OBJECT_SET_TEAMMATES = 0,
  OBJECT_SET_OPPONENTS,
  OBJECT_SET_PLAYERS,
  OBJECT_SET_TEAMMATES_NO_GOALIE,
  OBJECT_SET_FLAGS,
  OBJECT_SET_LINES,
  OBJECT_SET_OPPONENTS_NO_GOALIE,
  OBJECT_SET_ILLEGAL
};

enum PlayModeT : int {
  PM_BEFORE_KICK_OFF = 0,
  PM_KICK_OFF_LEFT,
  PM_KICK_OFF_RIGHT,
  PM_KICK_IN_LEFT,
  PM_KICK_IN_RIGHT,
  PM_CORNER_KICK_LEFT,
  PM_CORNER_KICK_RIGHT,
  PM_GOAL_KICK_LEFT,
  PM_GOAL_KICK_RIGHT,
  PM_GOAL_LEFT,
  PM_GOAL_RIGHT,
  PM_FREE_KICK_FAULT_LEFT,
  PM_FREE_KICK_FAULT_RIGHT,
  PM_FREE_KICK_LEFT,
  PM_FREE_KICK_RIGHT,
  PM_INDIRECT_FREE_KICK_RIGHT,
  PM_INDIRECT_FREE_KICK_LEFT,
  PM_BACK_PASS_LEFT,
  PM_BACK_PASS_RIGHT,
  PM_OFFSIDE_LEFT,
  PM_OFFSIDE_RIGHT,
  PM_PLAY_ON,
  PM_TIME_OVER,
  PM_PENALTY_SETUP_LEFT,
  PM_PENALTY_SETUP_RIGHT,
  PM_PENALTY_READY_LEFT,
  PM_PENALTY_READY_RIGHT,
  PM_PENALTY_TAKEN_LEFT,
  PM_PENALTY_TAKEN_RIGHT,
  PM_FROZEN,
  PM_QUIT,
  PM_ILLEGAL  // 31
};

enum RefereeMessageT : int {
  REFC_ILLEGAL = 0,
  REFC_BEFORE_KICK_OFF,
  REFC_KICK_OFF_LEFT,
  REFC_KICK_OFF_RIGHT,
  REFC_KICK_IN_LEFT,
  REFC_KICK_IN_RIGHT,
  REFC_CORNER_KICK_LEFT,
  REFC_CORNER_KICK_RIGHT,
  REFC_GOAL_KICK_LEFT,
  REFC_GOAL_KICK_RIGHT,
  REFC_FREE_KICK_LEFT,
  REFC_FREE_KICK_RIGHT,
  REFC_INDIRECT_FREE_KICK_RIGHT,
  REFC_INDIRECT_FREE_KICK_LEFT,
  REFC_FREE_KICK_FAULT_LEFT,
  REFC_FREE_KICK_FAULT_RIGHT,
  REFC_BACK_PASS_LEFT,
  REFC_BACK_PASS_RIGHT,
  REFC_PLAY_ON,
  REFC_TIME_OVER,
  REFC_FROZEN,
  REFC_QUIT,
  REFC_OFFSIDE_LEFT,
  REFC_OFFSIDE_RIGHT,
  REFC_HALF_TIME,
  REFC_TIME_UP,
  REFC_TIME_UP_WITHOUT_A_TEAM,
  REFC_TIME_EXTENDED,
  REFC_FOUL_LEFT,
  REFC_FOUL_RIGHT,
  REFC_GOAL_LEFT,
  REFC_GOAL_RIGHT,
  REFC_DROP_BALL,
  REFC_GOALIE_CATCH_BALL_LEFT,
  REFC_GOALIE_CATCH_BALL_RIGHT,
  REFC_PENALTY_SETUP_LEFT,
  REFC_PENALTY_SETUP_RIGHT,
  REFC_PENALTY_READY_LEFT,
  REFC_PENALTY_READY_RIGHT,
  REFC_PENALTY_TAKEN_LEFT,
  REFC_PENALTY_TAKEN_RIGHT,
  REFC_PENALTY_MISS_LEFT,
  REFC_PENALTY_MISS_RIGHT,
  REFC_PENALTY_SCORE_LEFT,
  REFC_PENALTY_SCORE_RIGHT,
  REFC_PENALTY_FOUL_LEFT,
  REFC_PENALTY_FOUL_RIGHT,
  REFC_PENALTY_ONFIELD_LEFT,
  REFC_PENALTY_ONFIELD_RIGHT,
  REFC_PENALTY_WINNER_LEFT,
  REFC_PENALTY_WINNER_RIGHT,
  REFC_PENALTY_DRAW  // 51
};

enum SideT : int { SIDE_LEFT = 0, SIDE_RIGHT, SIDE_ILLEGAL };

enum ViewAngleT : int { VA_NARROW = 0, VA_NORMAL, VA_WIDE, VA_ILLEGAL };
enum ViewQualityT : int { VQ_HIGH = 0, VQ_LOW, VQ_ILLEGAL };

enum BallStatusT : int {
  BS_ILLEGAL = 0,
  BS_IN_FIELD,
  BS_GOAL_LEFT,
  BS_GOAL_RIGHT,
  BS_OUT_OF_FIELD
};

enum CommandT : int {
  CMD_ILLEGAL = 0,
  CMD_DASH,
  CMD_TURN,
  CMD_TURNNECK,
  CMD_CHANGEVIEW,
  CMD_CATCH,
  CMD_KICK,
  CMD_MOVE,
  CMD_SENSEBODY,
  CMD_SAY,
  CMD_CHANGEPLAYER,
  CMD_ATTENTIONTO,
  CMD_TACKLE,
  CMD_POINTTO,
  CMD_MAX_COMMANDS  // 14
};

// A role in a formation.
enum PlayerT : int {
  PT_ILLEGAL = 0,
  PT_GOALKEEPER,
  PT_DEFENDER_CENTRAL,
  PT_DEFENDER_SWEEPER,
  PT_DEFENDER_WING,
  PT_MIDFIELDER_CENTER,
  PT_MIDFIELDER_WING,
  PT_ATTACKER_WING,
  PT_ATTACKER,
  MAX_PLAYER_TYPES  // 9
};

enum PlayerSetT : int { PS_DEFENDERS = 0, PS_MIDFIELDERS, PS_ATTACKERS, PS_ALL };

enum FormationT : int {
  FT_ILLEGAL = 0,
  FT_INITIAL,
  FT_433_OFFENSIVE,
  FT_334_OFFENSIVE,
  FT_DEFENSIVE,
  FT_OPEN_DEFENSIVE,
  FT_343_ATTACKING,
  MAX_FORMATION_TYPES  // 7
};

enum FeatureT : int {
  FEATURE_ILLEGAL = 0,
  FEATURE_FASTEST_OPPONENT_TO_BALL,
  FEATURE_FASTEST_TEAMMATE_TO_BALL,
  FEATURE_FASTEST_PLAYER_TO_BALL,
  FEATURE_FASTEST_TEAMMATE_TO_BALL_NO_GOALIE,
  FEATURE_INTERCEPTION_POINT_BALL,
  FEATURE_INTERCEPT_CLOSE,
  FEATURE_INTERCEPT_CYCLES_ME,
  FEATURE_BEST_SCORING_POINT,
  MAX_FEATURES  // 9
};

enum PassT : int { PASS_DIRECT = 0, PASS_CLOSE, PASS_MIDDLE, PASS_FAR };
enum MarkT : int { MARK_ILLEGAL = 0, MARK_GOAL, MARK_BISECTOR, MARK_BALL };
enum SectionT : int { FULL = 0, FRONT, FRONT_RIGHT, FRONT_LEFT, BACK };

enum DirectionT : int {
  DIR_ILLEGAL = 0,
  DIR_NORTH,
  DIR_NORTHWEST,
  DIR_NORTHEAST,
  DIR_CENTER,
  DIR_EAST,
  DIR_WEST,
  DIR_SOUTHWEST,
  DIR_SOUTHEAST,
  DIR_SOUTH,
  DIR_MAX  // 10
};

enum TiredNessT : int {
  TIREDNESS_ILLEGAL = 0,
  TIREDNESS_GOOD,
  TIREDNESS_AVERAGE,
  TIREDNESS_BAD,
  TIREDNESS_VERY_BAD,
  TIREDNESS_TERRIBLE
};

enum IntensidadeMarcacaoT : int { MARCACAO_FORTE = 0, MARCACAO_FRACA };
enum CoordenacaoT : int { COORD_OUVINTE = 0, COORD_COORDENADOR_ZAGA, COORD_REPLICADOR_ZAGA };
enum AdversarioT : int { ADVERSARIO_1 = 0, ADVERSARIO_2, ADVERSARIO_FULL };

// Stateless conversions and classifications over the enumerations above.
// Every conversion is total: a value or text outside the tables gives the
// enumeration's illegal value, a null text, -1, -1000 or 0 as documented.
class SoccerTypes {
 public:
  // Room getObjectStr needs in its buffer (longest name with a 63-character team name).
  static constexpr std::size_t MaxObjectStr = 96;

  // --- numbers to enumerations (out of range: the illegal value) ---
  static ObjectT getObjectFromInt(int i);
  static PlayModeT getPlayModeFromInt(int i);
  static RefereeMessageT getRefereeMessageFromInt(int i);
  static SideT getSideFromInt(int i);
  static ViewAngleT getViewAngleFromInt(int i);
  static ViewQualityT getViewQualityFromInt(int i);
  static CommandT getCommandFromInt(int i);
  static PlayerT getPlayerTypeFromInt(int i);
  static FormationT getFormationFromInt(int i);
  static FeatureT getFeatureFromInt(int i);

  // --- classification ---
  static bool isBall(ObjectT o);
  static bool isGoal(ObjectT o);
  static bool isLine(ObjectT o);
  // A flag or one of the two goals.
  static bool isFlag(ObjectT o);
  // The eleven teammates and OBJECT_TEAMMATE_UNKNOWN.
  static bool isTeammate(ObjectT o);
  // The eleven opponents and OBJECT_OPPONENT_UNKNOWN.
  static bool isOpponent(ObjectT o);
  static bool isPlayer(ObjectT o);
  // A teammate or opponent with a shirt number.
  static bool isKnownPlayer(ObjectT o);
  // Shirt number 1 is the goalkeeper.
  static bool isGoalie(ObjectT o);
  // objGoalie is left out of the two no-goalie sets. An unknown goalie (OBJECT_ILLEGAL)
  // leaves nobody out: while the opponents' goalie is not identified, opponent 1 may be any
  // field player and must stay a candidate.
  static bool isInSet(ObjectT o, ObjectSetT set, ObjectT objGoalie = OBJECT_ILLEGAL);
  static bool isPlayerTypeInSet(PlayerT p, PlayerSetT set);
  // At most one of these may be sent per cycle.
  static bool isPrimaryCommand(CommandT c);

  // Players 0..10, goals 0..1, flags 2..54, lines 0..3; -1 for anything else.
  static int getIndex(ObjectT o);
  // 1..11 for a known teammate or opponent, else -1.
  static int getNrCamisa(ObjectT o);
  // Index 0..10 to the player of that shirt number; OBJECT_ILLEGAL outside 0..10.
  static ObjectT getTeammateObjectFromIndex(int i);
  static ObjectT getOpponentObjectFromIndex(int i);
  // Shirt numbers: 1..11 to the player, OBJECT_ILLEGAL for any other number.
  static ObjectT getTeammateFromNumber(int iNr);
  static ObjectT getOpponentFromNumber(int iNr);
  static ObjectT getOwnGoal(SideT side);
  static ObjectT getGoalOpponent(SideT side);

  // Position of a flag or goal seen from `side`; (-1000, -1000) for other objects.
  static VecPosition getGlobalPositionFlag(ObjectT o, SideT side, double dGoalWidth = 14.02);
  static AngDeg getGlobalAngleLine(ObjectT o, SideT side);
  static AngDeg getHalfViewAngleValue(ViewAngleT va);
  static PassT getTipoCruzamento(double d);
  static AngDeg getAngleFromDirection(DirectionT dir);

  // --- server words (a null text for a value outside the table) ---
  static const char* getPlayModeStr(PlayModeT pm);
  static PlayModeT getPlayModeFromRefereeMessage(RefereeMessageT rm);
  static PlayModeT getPlayModeFromStr(const char* str);
  static const char* getRefereeMessageStr(RefereeMessageT rm);
  // The referee message whose word is the longest one that begins `str`.
  static RefereeMessageT getRefereeMessageFromStr(const char* str);
  static const char* getViewAngleStr(ViewAngleT va);
  static ViewAngleT getViewAngleFromStr(const char* str);
  static const char* getViewQualityStr(ViewQualityT vq);
  static ViewQualityT getViewQualityFromStr(const char* str);
  static const char* getSideStr(SideT s);
  static SideT getSideFromStr(const char* str);
  static const char* getBallStatusStr(BallStatusT bs);
  static BallStatusT getBallStatusFromStr(const char* str);

  // Writes the server's name of `o` into strBuf (at most MaxObjectStr bytes; a
  // longer team name is cut) and returns strBuf. No team name: nullptr or "".
  static char* getObjectStr(char* strBuf, ObjectT o, const char* strTeamName = nullptr);
  // Reads an object name starting at the '(' *str points to; *str is left on the
  // name's closing parenthesis (or on the end of the text).
  // A name whose first letter names no kind of object is OBJECT_ILLEGAL and is reported on the
  // error stream ("Unknown msg: " and the text from *str).
  static ObjectT getObjectFromStr(const char** str, bool* isGoalie, const char* strMyTeamName);
  static ObjectT getObjectFromStr(char** str, bool* isGoalie, const char* strMyTeamName);
  // The same without writing anything: such a name sets *bUnknownKind (else it is cleared).
  static ObjectT readObjectName(const char** str, bool* isGoalie, const char* strMyTeamName,
                                bool* bUnknownKind);
};
