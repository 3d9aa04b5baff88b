// The server's words for play modes, referee messages, view settings, sides and
// ball status, in both directions.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "soccer/SoccerTypes.h"

namespace {

// Indexed by PlayModeT. The penalty modes carry the short suffixes the server
// itself uses ("penalty_setup_l").
const char* const kPlayModeWords[] = {
    "before_kick_off",
    "kick_off_l",
    "kick_off_r",
    "kick_in_l",
    "kick_in_r",
    "corner_kick_l",
    "corner_kick_r",
    "goal_kick_l",
    "goal_kick_r",
    "goal_l",
    "goal_r",
    "free_kick_fault_l",
    "free_kick_fault_r",
    "free_kick_l",
    "free_kick_r",
    "indirect_free_kick_r",
    "indirect_free_kick_l",
    "back_pass_l",
    "back_pass_r",
    "offside_l",
    "offside_r",
    "play_on",
    "time_over",
    "penalty_setup_l",
    "penalty_setup_r",
    "penalty_ready_l",
    "penalty_ready_r",
    "penalty_taken_l",
    "penalty_taken_r",
    "play_off",
    "quit",
};
// The words must follow PlayModeT order. The assertion checks only the count, so a shifted enum
// would still compile while the words no longer line up.
static_assert(std::size(kPlayModeWords) == PM_ILLEGAL, "one word per play mode");

// One row ties a referee message to its server word and to the play mode it starts, so lookups in
// both directions share one table.
struct RefereeWord {
  RefereeMessageT message;
  const char* word;
  PlayModeT playMode;  // PM_ILLEGAL: the message changes no play mode
};

// Indexed by RefereeMessageT.
const RefereeWord kRefereeWords[] = {
    {REFC_ILLEGAL, nullptr, PM_ILLEGAL},
    {REFC_BEFORE_KICK_OFF, "before_kick_off", PM_BEFORE_KICK_OFF},
    {REFC_KICK_OFF_LEFT, "kick_off_l", PM_KICK_OFF_LEFT},
    {REFC_KICK_OFF_RIGHT, "kick_off_r", PM_KICK_OFF_RIGHT},
    {REFC_KICK_IN_LEFT, "kick_in_l", PM_KICK_IN_LEFT},
    {REFC_KICK_IN_RIGHT, "kick_in_r", PM_KICK_IN_RIGHT},
    {REFC_CORNER_KICK_LEFT, "corner_kick_l", PM_CORNER_KICK_LEFT},
    {REFC_CORNER_KICK_RIGHT, "corner_kick_r", PM_CORNER_KICK_RIGHT},
    {REFC_GOAL_KICK_LEFT, "goal_kick_l", PM_GOAL_KICK_LEFT},
    {REFC_GOAL_KICK_RIGHT, "goal_kick_r", PM_GOAL_KICK_RIGHT},
    {REFC_FREE_KICK_LEFT, "free_kick_l", PM_FREE_KICK_LEFT},
    {REFC_FREE_KICK_RIGHT, "free_kick_r", PM_FREE_KICK_RIGHT},
    {REFC_INDIRECT_FREE_KICK_RIGHT, "indirect_free_kick_r", PM_INDIRECT_FREE_KICK_RIGHT},
    {REFC_INDIRECT_FREE_KICK_LEFT, "indirect_free_kick_l", PM_INDIRECT_FREE_KICK_LEFT},
    {REFC_FREE_KICK_FAULT_LEFT, "free_kick_fault_l", PM_FREE_KICK_FAULT_LEFT},
    {REFC_FREE_KICK_FAULT_RIGHT, "free_kick_fault_r", PM_FREE_KICK_FAULT_RIGHT},
    {REFC_BACK_PASS_LEFT, "back_pass_l", PM_BACK_PASS_LEFT},
    {REFC_BACK_PASS_RIGHT, "back_pass_r", PM_BACK_PASS_RIGHT},
    {REFC_PLAY_ON, "play_on", PM_PLAY_ON},
    {REFC_TIME_OVER, "time_over", PM_TIME_OVER},
    {REFC_FROZEN, "play_off", PM_FROZEN},
    {REFC_QUIT, "quit", PM_QUIT},
    {REFC_OFFSIDE_LEFT, "offside_l", PM_OFFSIDE_LEFT},
    {REFC_OFFSIDE_RIGHT, "offside_r", PM_OFFSIDE_RIGHT},
    {REFC_HALF_TIME, "half_time", PM_ILLEGAL},
    {REFC_TIME_UP, "time_up", PM_ILLEGAL},
    {REFC_TIME_UP_WITHOUT_A_TEAM, "time_up_without_a_team", PM_ILLEGAL},
    {REFC_TIME_EXTENDED, "time_extended", PM_ILLEGAL},
    // A foul by one team gives the other a free kick.
    {REFC_FOUL_LEFT, "foul_l", PM_FREE_KICK_RIGHT},
    {REFC_FOUL_RIGHT, "foul_r", PM_FREE_KICK_LEFT},
    {REFC_GOAL_LEFT, "goal_l", PM_GOAL_LEFT},
    {REFC_GOAL_RIGHT, "goal_r", PM_GOAL_RIGHT},
    {REFC_DROP_BALL, "drop_ball", PM_ILLEGAL},
    {REFC_GOALIE_CATCH_BALL_LEFT, "goalie_catch_ball_l", PM_ILLEGAL},
    {REFC_GOALIE_CATCH_BALL_RIGHT, "goalie_catch_ball_r", PM_ILLEGAL},
    {REFC_PENALTY_SETUP_LEFT, "penalty_setup_l", PM_PENALTY_SETUP_LEFT},
    {REFC_PENALTY_SETUP_RIGHT, "penalty_setup_r", PM_PENALTY_SETUP_RIGHT},
    {REFC_PENALTY_READY_LEFT, "penalty_ready_l", PM_PENALTY_READY_LEFT},
    {REFC_PENALTY_READY_RIGHT, "penalty_ready_r", PM_PENALTY_READY_RIGHT},
    {REFC_PENALTY_TAKEN_LEFT, "penalty_taken_l", PM_PENALTY_TAKEN_LEFT},
    {REFC_PENALTY_TAKEN_RIGHT, "penalty_taken_r", PM_PENALTY_TAKEN_RIGHT},
    {REFC_PENALTY_MISS_LEFT, "penalty_miss_l", PM_ILLEGAL},
    {REFC_PENALTY_MISS_RIGHT, "penalty_miss_r", PM_ILLEGAL},
    {REFC_PENALTY_SCORE_LEFT, "penalty_score_l", PM_ILLEGAL},
    {REFC_PENALTY_SCORE_RIGHT, "penalty_score_r", PM_ILLEGAL},
    {REFC_PENALTY_FOUL_LEFT, "penalty_foul_l", PM_ILLEGAL},
    {REFC_PENALTY_FOUL_RIGHT, "penalty_foul_r", PM_ILLEGAL},
    {REFC_PENALTY_ONFIELD_LEFT, "penalty_onfield_l", PM_ILLEGAL},
    {REFC_PENALTY_ONFIELD_RIGHT, "penalty_onfield_r", PM_ILLEGAL},
    {REFC_PENALTY_WINNER_LEFT, "penalty_winner_l", PM_ILLEGAL},
    {REFC_PENALTY_WINNER_RIGHT, "penalty_winner_r", PM_ILLEGAL},
    {REFC_PENALTY_DRAW, "penalty_draw", PM_ILLEGAL},
};
// Each row must sit at the index of its own message for lookups by value. The assertion checks
// only the row count; string lookups return the stored message field, not the index.
static_assert(std::size(kRefereeWords) == REFC_PENALTY_DRAW + 1, "one entry per message");

// Long forms of the penalty words, still recognised when they arrive.
const RefereeWord kRefereeAliases[] = {
    {REFC_PENALTY_SETUP_LEFT, "penalty_setup_left", PM_PENALTY_SETUP_LEFT},
    {REFC_PENALTY_SETUP_RIGHT, "penalty_setup_right", PM_PENALTY_SETUP_RIGHT},
    {REFC_PENALTY_READY_LEFT, "penalty_ready_left", PM_PENALTY_READY_LEFT},
    {REFC_PENALTY_READY_RIGHT, "penalty_ready_right", PM_PENALTY_READY_RIGHT},
    {REFC_PENALTY_TAKEN_LEFT, "penalty_taken_left", PM_PENALTY_TAKEN_LEFT},
    {REFC_PENALTY_TAKEN_RIGHT, "penalty_taken_right", PM_PENALTY_TAKEN_RIGHT},
    {REFC_PENALTY_MISS_LEFT, "penalty_miss_left", PM_ILLEGAL},
    {REFC_PENALTY_MISS_RIGHT, "penalty_miss_right", PM_ILLEGAL},
    {REFC_PENALTY_SCORE_LEFT, "penalty_score_left", PM_ILLEGAL},
    {REFC_PENALTY_SCORE_RIGHT, "penalty_score_right", PM_ILLEGAL},
    {REFC_PENALTY_FOUL_LEFT, "penalty_foul_left", PM_ILLEGAL},
    {REFC_PENALTY_FOUL_RIGHT, "penalty_foul_right", PM_ILLEGAL},
    {REFC_PENALTY_ONFIELD_LEFT, "penalty_onfield_left", PM_ILLEGAL},
    {REFC_PENALTY_ONFIELD_RIGHT, "penalty_onfield_right", PM_ILLEGAL},
};

// Indexed by ViewAngleT. getViewAngleFromStr reads these back by their second letter, which
// differs among the three.
const char* const kViewAngleWords[] = {"narrow", "normal", "wide"};
// Indexed by ViewQualityT and read back by the first letter.
const char* const kViewQualityWords[] = {"high", "low"};
// Indexed by SideT and read back by the first letter.
const char* const kSideWords[] = {"l", "r"};
// Index 0 has no word, so getBallStatusStr gives nullptr for it just as for an index outside the
// table.
const char* const kBallStatusWords[] = {nullptr, "in_field", "goal_left", "goal_right",
                                        "out_of_field"};

// The entry of `table` at index i, or nullptr when i lies outside it.
template <typename T, std::size_t N>
const T* entryAt(const T (&table)[N], int i) {
  // A negative index is refused before the cast to an unsigned size.
  return i >= 0 && static_cast<std::size_t>(i) < N ? &table[i] : nullptr;
}

// The word at index i of a word table, or nullptr outside the table or where the slot itself is
// null.
template <std::size_t N>
const char* wordAt(const char* const (&table)[N], int i) {
  const char* const* entry = entryAt(table, i);
  return entry ? *entry : nullptr;
}

// The character at position i, or '\0' when the text ends before it.
char charAt(const char* text, int i) {
  // Checking the first i characters for the terminator keeps the read inside short text:
  // charAt("go", 5) returns '\0' at k=2 without reading further.
  for (int k = 0; k < i; ++k)
    if (text[k] == '\0') return '\0';
  return text[i];
}

bool beginsWith(const char* text, const char* word) {
  // Prefix test: text after the word is ignored, so "goal_l_2" begins with "goal_l". Empty text
  // matches none of the tables' words, since none is empty.
  return std::strncmp(text, word, std::strlen(word)) == 0;
}

// Keeps in *best the longest word of `table` that begins `text`.
template <std::size_t N>
void findLongestWord(const RefereeWord (&table)[N], const char* text, const RefereeWord** best) {
  for (const RefereeWord& entry : table) {
    // The REFC_ILLEGAL row has no word and is skipped.
    if (entry.word == nullptr || !beginsWith(text, entry.word)) continue;
    // The longest match wins, so "time_up_without_a_team" picks its own row over "time_up", which
    // it also begins with. On equal length the entry found first stays, so main-table rows beat
    // aliases.
    if (*best == nullptr || std::strlen(entry.word) > std::strlen((*best)->word)) *best = &entry;
  }
}

}  // namespace

const char* SoccerTypes::getPlayModeStr(PlayModeT pm) {
  // Modes outside the table, PM_ILLEGAL included, give nullptr.
  return wordAt(kPlayModeWords, pm);
}

PlayModeT SoccerTypes::getPlayModeFromRefereeMessage(RefereeMessageT rm) {
  // Messages outside the table give PM_ILLEGAL, as do rows whose message changes no play mode.
  const RefereeWord* entry = entryAt(kRefereeWords, rm);
  return entry ? entry->playMode : PM_ILLEGAL;
}

PlayModeT SoccerTypes::getPlayModeFromStr(const char* str) {
  // Goes through the referee message, so words that are not play modes still map: "foul_l" gives
  // PM_FREE_KICK_RIGHT and "half_time" gives PM_ILLEGAL.
  return getPlayModeFromRefereeMessage(getRefereeMessageFromStr(str));
}

const char* SoccerTypes::getRefereeMessageStr(RefereeMessageT rm) {
  // The REFC_ILLEGAL row holds a null word, so it gives nullptr just like a message outside the
  // table.
  const RefereeWord* entry = entryAt(kRefereeWords, rm);
  return entry ? entry->word : nullptr;
}

RefereeMessageT SoccerTypes::getRefereeMessageFromStr(const char* str) {
  // Null input becomes empty text, which matches no word and keeps printf below from receiving
  // null for %s.
  const char* text = str ? str : "";
  const RefereeWord* best = nullptr;
  findLongestWord(kRefereeWords, text, &best);
  // Aliases are searched second. "penalty_setup_left" begins with both "penalty_setup_l" and its
  // alias; the longer alias wins, and both carry the same message.
  findLongestWord(kRefereeAliases, text, &best);
  if (best) return best->message;
  // An unknown word is reported on standard output and mapped to REFC_ILLEGAL.
  std::printf("(SoccerTypes::getRefereeMessageFromStr) ?? ref msg %s\n", text);
  return REFC_ILLEGAL;
}

const char* SoccerTypes::getViewAngleStr(ViewAngleT va) {
  return wordAt(kViewAngleWords, va);
}

ViewAngleT SoccerTypes::getViewAngleFromStr(const char* str) {
  if (str == nullptr) return VA_ILLEGAL;
  // narrow has 'a' at index 1, normal 'o' and wide 'i'. A one-letter text such as "n" yields '\0'
  // there and so VA_ILLEGAL.
  switch (charAt(str, 1)) {
    case 'a':
      return VA_NARROW;
    case 'o':
      return VA_NORMAL;
    case 'i':
      return VA_WIDE;
    default:
      return VA_ILLEGAL;
  }
}

const char* SoccerTypes::getViewQualityStr(ViewQualityT vq) {
  return wordAt(kViewQualityWords, vq);
}

ViewQualityT SoccerTypes::getViewQualityFromStr(const char* str) {
  if (str == nullptr) return VQ_ILLEGAL;
  // Only the first letter is tested, so any text starting with 'h' counts as high.
  if (str[0] == 'h') return VQ_HIGH;
  if (str[0] == 'l') return VQ_LOW;
  return VQ_ILLEGAL;
}

const char* SoccerTypes::getSideStr(SideT s) {
  return wordAt(kSideWords, s);
}

SideT SoccerTypes::getSideFromStr(const char* str) {
  if (str == nullptr) return SIDE_ILLEGAL;
  // Only the first letter decides, so "left" maps the same as "l".
  if (str[0] == 'l') return SIDE_LEFT;
  if (str[0] == 'r') return SIDE_RIGHT;
  return SIDE_ILLEGAL;
}

const char* SoccerTypes::getBallStatusStr(BallStatusT bs) {
  return wordAt(kBallStatusWords, bs);
}

BallStatusT SoccerTypes::getBallStatusFromStr(const char* str) {
  const char* text = str ? str : "";
  // Null becomes empty text, whose first character '\0' falls to the default branch.
  switch (text[0]) {
    case 'i':
      return BS_IN_FIELD;
    case 'o':
      return BS_OUT_OF_FIELD;
    // Any text starting with 'g' is a goal: "goal_left" has 'l' at index 5 and gives left, while
    // "goal_right", or a text too short to reach index 5, gives right.
    case 'g':
      // "goal_l": the side is the sixth character, when the text is that long.
      return charAt(text, 5) == 'l' ? BS_GOAL_LEFT : BS_GOAL_RIGHT;
    default:
      std::printf("(SoccerTypes::getBallStatusFromStr) illegal status %s\n", text);
      return BS_ILLEGAL;
  }
}
