#include "gamelog/GameLogReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The bytes a skip over a list must look at; every other byte is passed over at once.
struct ListMarks {
  bool marks[256] = {};
  constexpr ListMarks() : marks() {
    marks[static_cast<unsigned char>('(')] = true;
    marks[static_cast<unsigned char>(')')] = true;
    marks[static_cast<unsigned char>('"')] = true;
    marks[static_cast<unsigned char>('\\')] = true;
  }
  constexpr bool operator[](unsigned char c) const { return marks[c]; }
};
constexpr ListMarks kListMark;

// A cursor over one line, with the few steps the records need. Every step fails softly: it
// returns false and leaves the cursor where the fault is, for the message.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : mP(text.data()), mEnd(text.data() + text.size()) {}

  void skipBlanks() {
    while (mP < mEnd && (*mP == ' ' || *mP == '\t' || *mP == '\r')) ++mP;
  }
  bool atEnd() {
    skipBlanks();
    return mP >= mEnd;
  }
  bool peek(char c) {
    skipBlanks();
    return mP < mEnd && *mP == c;
  }
  bool expect(char c) {
    if (!peek(c)) return false;
    ++mP;
    return true;
  }
  // A word: up to a blank or a parenthesis.
  std::string_view word() {
    skipBlanks();
    const char* start = mP;
    while (mP < mEnd && *mP != ' ' && *mP != '\t' && *mP != '(' && *mP != ')' && *mP != '\r') ++mP;
    return std::string_view(start, static_cast<std::size_t>(mP - start));
  }
  bool number(double& d) {
    skipBlanks();
    if (fastDecimal(d)) return true;
    auto [ptr, ec] = std::from_chars(mP, mEnd, d);
    if (ec != std::errc() || !std::isfinite(d)) return false;
    mP = ptr;
    return true;
  }
  template <class Integer>
  bool integer(Integer& i) {
    skipBlanks();
    // The small numbers of a show (shirts, types) directly; the rest through from_chars.
    if (mEnd - mP >= 3 && isDigit(mP[0]) && !isDigit(mP[1]) && mP[1] != '.') {
      i = static_cast<Integer>(mP[0] - '0');
      ++mP;
      return true;
    }
    if (mEnd - mP >= 3 && isDigit(mP[0]) && isDigit(mP[1]) && !isDigit(mP[2]) && mP[2] != '.' &&
        mP[0] != '0') {
      i = static_cast<Integer>((mP[0] - '0') * 10 + (mP[1] - '0'));
      mP += 2;
      return true;
    }
    auto [ptr, ec] = std::from_chars(mP, mEnd, i);
    if (ec != std::errc()) return false;
    mP = ptr;
    return true;
  }
  // A player's state: hexadecimal with 0x, as the server writes it, or decimal.
  bool state(int& i) {
    skipBlanks();
    // "0x1", "0x9": one hexadecimal digit, as nearly every state is written.
    if (mEnd - mP >= 4 && mP[0] == '0' && mP[1] == 'x' && isHexDigit(mP[2]) && !isHexDigit(mP[3])) {
      const char h = mP[2];
      i = isDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10;
      mP += 3;
      return true;
    }
    int iBase = 10;
    if (mEnd - mP > 2 && mP[0] == '0' && (mP[1] == 'x' || mP[1] == 'X')) {
      mP += 2;
      iBase = 16;
    }
    auto [ptr, ec] = std::from_chars(mP, mEnd, i, iBase);
    if (ec != std::errc()) return false;
    mP = ptr;
    return true;
  }
  // Steps over a parenthesised list whose '(' was taken, to just after its ')'. Quoted text
  // may hold parentheses.
  bool closeList() {
    int iDepth = 1;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the positions of '(' and ')' as bit masks, walked in order; a
    // block holding a quote or a backslash goes to the byte walk below.
    const __m128i open = _mm_set1_epi8('('), close = _mm_set1_epi8(')');
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    while (mEnd - mP >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mP));
      if (_mm_movemask_epi8(
              _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash))) != 0)
        break;
      unsigned opens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, open)));
      unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, close)));
      for (unsigned marks = opens | closes; marks != 0; marks &= marks - 1) {
        const unsigned bit = marks & (0u - marks);
        if (opens & bit) {
          ++iDepth;
        } else if (--iDepth == 0) {
          mP += __builtin_ctz(bit) + 1;
          return true;
        }
      }
      mP += 16;
    }
#endif
    bool bQuoted = false;
    for (; mP < mEnd; ++mP) {
      char c = *mP;
      if (!kListMark[static_cast<unsigned char>(c)]) continue;
      if (bQuoted) {
        if (c == '\\' && mP + 1 < mEnd)
          ++mP;
        else if (c == '"')
          bQuoted = false;
      } else if (c == '"') {
        bQuoted = true;
      } else if (c == '(') {
        ++iDepth;
      } else if (c == ')' && --iDepth == 0) {
        ++mP;
        return true;
      }
    }
    return false;
  }
  const char* where() const {
    return mP;
  }

 private:
  // The decimals the server writes ("-49.2074", "0", "130600"): an optional sign, at most 15
  // digits with an optional point, no exponent. The digits make an exact integer and the point
  // an exact power of ten, so one division gives the correctly rounded value, as from_chars
  // would. Anything else is left to from_chars (false, the cursor unmoved). The integer part and
  // the fraction are two tight loops: the point is looked for once, not at every digit.
  bool fastDecimal(double& d) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = mP;
    const bool bNegative = p < mEnd && *p == '-';
    if (bNegative) ++p;
    // Wraps past 19 digits, harmlessly: such a number is refused below by its count of digits.
    unsigned long long iMantissa = 0;
    const char* start = p;
    while (p < mEnd && isDigit(*p)) iMantissa = iMantissa * 10 + static_cast<unsigned>(*p++ - '0');
    const long iIntegerDigits = p - start;
    long iDecimals = 0;
    if (p < mEnd && *p == '.') {
      start = ++p;
      while (p < mEnd && isDigit(*p))
        iMantissa = iMantissa * 10 + static_cast<unsigned>(*p++ - '0');
      iDecimals = p - start;
    }
    const long iDigits = iIntegerDigits + iDecimals;
    if (iDigits == 0 || iDigits > 15) return false;
    if (p < mEnd && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')) return false;
    const double dValue = static_cast<double>(iMantissa) / kPowers[iDecimals];
    d = bNegative ? -dValue : dValue;
    mP = p;
    return true;
  }

  static bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
  }
  static bool isHexDigit(char c) {
    return isDigit(c) || static_cast<unsigned char>((c | 0x20) - 'a') < 6;
  }

  const char* mP;
  const char* mEnd;
};

bool fail(std::string* strError, const char* strWhat) {
  if (strError != nullptr) *strError = strWhat;
  return false;
}

// A record's cycle: an integer from 0 to kMaxGameLogCycle. `strExpected` says what was
// expected when no integer is there.
bool readCycle(Cursor& cur, int& iCycle, std::string* strError, const char* strExpected) {
  long long llCycle = 0;
  if (!cur.integer(llCycle)) return fail(strError, strExpected);
  if (llCycle < 0 || llCycle > kMaxGameLogCycle) {
    if (strError != nullptr)
      *strError = "the cycle " + std::to_string(llCycle) + " is outside a match (0 to " +
                  std::to_string(kMaxGameLogCycle) + ")";
    return false;
  }
  iCycle = static_cast<int>(llCycle);
  return true;
}

bool readShow(Cursor& cur, GameLogShow& show, std::string* strError) {
  if (!readCycle(cur, show.iCycle, strError, "expected the cycle after \"(show\"")) return false;
  show.iPlayers = 0;
  bool bBall = false;
  while (cur.expect('(')) {
    if (!cur.expect('('))
      return fail(strError, "expected an object \"((b) ...)\" or \"((l N) ...)\"");
    std::string_view name = cur.word();
    if (name == "b") {
      double d[4];
      if (!cur.expect(')') || !cur.number(d[0]) || !cur.number(d[1]) || !cur.number(d[2]) ||
          !cur.number(d[3]))
        return fail(strError, "expected the ball as \"((b) X Y VX VY)\"");
      show.ballPos = VecPosition(d[0], d[1]);
      show.ballVel = VecPosition(d[2], d[3]);
      bBall = true;
    } else if (name == "l" || name == "r") {
      if (show.iPlayers == GameLogShow::kMaxPlayers)
        return fail(strError, "more than 22 players in one show");
      GameLogPlayer& player = show.players[show.iPlayers];
      player.side = name[0];
      int iType = 0;
      double d[6];
      if (!cur.integer(player.iUnum) || player.iUnum < 1 || player.iUnum > 11 || !cur.expect(')'))
        return fail(strError, "expected a player \"((l N)\" or \"((r N)\" with N from 1 to 11");
      if (!cur.integer(iType) || !cur.state(player.iState))
        return fail(strError, "expected a player's type and state");
      for (double& value : d)
        if (!cur.number(value)) return fail(strError, "expected a player's X Y VX VY BODY NECK");
      player.pos = VecPosition(d[0], d[1]);
      player.vel = VecPosition(d[2], d[3]);
      player.dBody = d[4];
      player.dNeck = d[5];
      ++show.iPlayers;
    } else {
      return fail(strError, "expected an object named b, l or r");
    }
    // The rest of the object (a pointing direction, view, focus, stamina, counters).
    if (!cur.closeList()) return fail(strError, "an object of the show is not closed");
  }
  if (!cur.expect(')')) return fail(strError, "the show is not closed");
  if (!bBall) return fail(strError, "a show without the ball");
  return true;
}

bool readServerParam(Cursor& cur, GameLogParams& params, std::string* strError) {
  params = GameLogParams();
  while (cur.expect('(')) {
    std::string_view key = cur.word();
    double dValue = 0;
    bool bNumber = cur.number(dValue);
    if (bNumber) {
      if (key == "player_size") params.dPlayerSize = dValue;
      if (key == "ball_size") params.dBallSize = dValue;
      if (key == "fullstate_l") params.bFullStateLeft = dValue != 0;
      if (key == "fullstate_r") params.bFullStateRight = dValue != 0;
      if (key == "half_time") params.dHalfTime = dValue;
      if (key == "simulator_step") params.dSimulatorStep = dValue;
      if (key == "nr_normal_halfs") params.dNormalHalves = dValue;
    }
    if (!cur.closeList()) return fail(strError, "a server parameter is not closed");
  }
  if (!cur.expect(')')) return fail(strError, "the server parameters are not closed");
  return true;
}

}  // namespace

int GameLogParams::matchEndCycle() const {
  if (!(dHalfTime > 0) || !(dSimulatorStep > 0) || !(dNormalHalves > 0)) return 0;
  // The server counts a half in whole cycles.
  const double dEnd = std::floor(dHalfTime * 1000 / dSimulatorStep) * std::floor(dNormalHalves);
  return dEnd >= 1 && dEnd <= kMaxGameLogCycle ? static_cast<int>(dEnd) : 0;
}

int readGameLogVersion(std::string_view strFirstLine, std::string* strError) {
  while (!strFirstLine.empty() && (strFirstLine.back() == '\r' || strFirstLine.back() == ' '))
    strFirstLine.remove_suffix(1);
  if (strFirstLine == "ULG6") return 6;
  if (strFirstLine == "ULG5") return 5;
  if (strError != nullptr) {
    if (strFirstLine.substr(0, 3) == "ULG")
      *strError = "game log version " + std::string(strFirstLine.substr(3)) +
                  " is not read (versions 5 and 6 are)";
    else
      *strError = "not a text game log: the first line is not \"ULG5\" or \"ULG6\"";
  }
  return 0;
}

bool readGameLogLine(std::string_view strText, GameLogLine& line, std::string* strError) {
  Cursor cur(strText);
  if (cur.atEnd()) {
    line.kind = GameLogLineKind::Blank;
    return true;
  }
  if (!cur.expect('(')) return fail(strError, "expected a record beginning with '('");
  std::string_view head = cur.word();
  if (head == "show") {
    line.kind = GameLogLineKind::Show;
    if (!readShow(cur, line.show, strError)) return false;
    line.iCycle = line.show.iCycle;
  } else if (head == "playmode") {
    line.kind = GameLogLineKind::PlayMode;
    if (!readCycle(cur, line.iCycle, strError, "expected \"(playmode T MODE)\"")) return false;
    line.strPlayMode = cur.word();
    if (line.strPlayMode.empty() || !cur.expect(')'))
      return fail(strError, "expected \"(playmode T MODE)\"");
  } else if (head == "team") {
    line.kind = GameLogLineKind::Team;
    if (!readCycle(cur, line.iCycle, strError, "expected \"(team T LEFT RIGHT L R)\""))
      return false;
    line.strTeamLeft = cur.word();
    line.strTeamRight = cur.word();
    if (!cur.integer(line.iScoreLeft) || !cur.integer(line.iScoreRight))
      return fail(strError, "expected \"(team T LEFT RIGHT SCORE_L SCORE_R)\"");
    // Held to the JSON form's range: the goal difference of any two is then a number.
    for (int iScore : {line.iScoreLeft, line.iScoreRight})
      if (iScore < 0 || iScore > kMaxGameLogScore)
        return fail(strError, "expected a score from 0 to 1000000");
    // A match decided on penalties adds the penalty counts after the scores.
    int iPenalties = 0;
    for (int iExtra = 0; iExtra < 4 && !cur.peek(')'); ++iExtra)
      if (!cur.integer(iPenalties)) break;
    if (!cur.expect(')')) return fail(strError, "expected \"(team T LEFT RIGHT SCORE_L SCORE_R)\"");
    // Names the server leaves out before a team connects.
    if (line.strTeamLeft == "null") line.strTeamLeft.clear();
    if (line.strTeamRight == "null") line.strTeamRight.clear();
  } else if (head == "server_param") {
    line.kind = GameLogLineKind::ServerParam;
    if (!readServerParam(cur, line.params, strError)) return false;
  } else {
    line.kind = head == "player_param"  ? GameLogLineKind::PlayerParam
                : head == "player_type" ? GameLogLineKind::PlayerType
                : head == "msg"         ? GameLogLineKind::Message
                                        : GameLogLineKind::Other;
    if (head.empty()) return fail(strError, "expected a record's name after '('");
    if (line.kind == GameLogLineKind::Message &&
        !readCycle(cur, line.iCycle, strError, "expected \"(msg T ...)\""))
      return false;
    if (!cur.closeList()) return fail(strError, "the record is not closed");
  }
  if (!cur.atEnd()) return fail(strError, "text after the end of the record");
  return true;
}
