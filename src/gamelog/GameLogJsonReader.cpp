#include "gamelog/GameLogJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The values an integer member may hold where the reader keeps it.
constexpr long long kMaxJsonInteger = 1LL << 53;

// A cursor over one line of JSON with the steps the records need. Every step fails softly:
// it returns false, and the first failure's message is kept for the caller.
class JsonCursor {
 public:
  JsonCursor(std::string_view text, std::string* strError)
      : mP(text.data()), mEnd(text.data() + text.size()), mError(strError) {}

  bool fail(const std::string& strWhat) {
    if (mError != nullptr && !mFailed) *mError = strWhat;
    mFailed = true;
    return false;
  }
  bool failed() const { return mFailed; }

  void skipBlanks() {
    while (mP < mEnd && (*mP == ' ' || *mP == '\t' || *mP == '\r' || *mP == '\n')) ++mP;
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

  // The members of an object whose '{' is next: `member(key)` is called with the cursor before
  // each member's value and must read or skip that value. An empty object has no members.
  template <class Member>
  bool object(Member&& member) {
    if (!expect('{')) return fail("expected an object '{'");
    if (expect('}')) return true;
    do {
      std::string_view key;
      if (!plainString(key)) return false;
      if (!expect(':')) return fail("expected ':' after a member's name");
      if (!member(key)) return false;
    } while (expect(','));
    if (!expect('}')) return fail("expected ',' or '}' in an object");
    return true;
  }

  // The elements of an array whose '[' is next: `element(index)` reads or skips each.
  template <class Element>
  bool array(Element&& element) {
    if (!expect('[')) return fail("expected an array '['");
    if (expect(']')) return true;
    int iIndex = 0;
    do {
      if (!element(iIndex++)) return false;
    } while (expect(','));
    if (!expect(']')) return fail("expected ',' or ']' in an array");
    return true;
  }

  // A string without escapes, as every name the records use is: the text between the quotes.
  bool plainString(std::string_view& out) {
    if (!expect('"')) return fail("expected a string '\"'");
    const char* start = mP;
    while (mP < mEnd && *mP != '"' && *mP != '\\' && static_cast<unsigned char>(*mP) >= 0x20) ++mP;
    if (mP >= mEnd || *mP != '"') {
      // An escape: the whole string read and decoded, then handed over as it stands.
      mP = start - 1;
      if (!string(mDecoded)) return false;
      out = mDecoded;
      return true;
    }
    out = std::string_view(start, static_cast<std::size_t>(mP - start));
    ++mP;
    return true;
  }

  // A string with its escapes decoded (\uXXXX to UTF-8, surrogate pairs joined).
  bool string(std::string& out) {
    out.clear();
    if (!expect('"')) return fail("expected a string '\"'");
    while (mP < mEnd) {
      const char c = *mP++;
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return fail("a control character inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (mP >= mEnd) break;
      const char e = *mP++;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t code = 0;
          if (!hex4(code)) return fail("expected four hexadecimal digits after \\u");
          if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (mEnd - mP < 2 || mP[0] != '\\' || mP[1] != 'u') return fail("a lone surrogate");
            mP += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail("a lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return fail("a lone surrogate");
          }
          appendUtf8(out, code);
          break;
        }
        default:
          return fail("an unknown escape in a string");
      }
    }
    return fail("a string is not closed");
  }

  // A number by JSON's grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, finite.
  bool number(double& d) {
    skipBlanks();
    const char* start = mP;
    bool bSimple = true;  // no exponent, at most 15 digits: exact as integer over power of ten
    if (!numberSpan(bSimple)) return fail("expected a number");
    if (bSimple && simpleDecimal(start, mP, d)) return true;
    auto [ptr, ec] = std::from_chars(start, mP, d);
    if (ec != std::errc() || ptr != mP || !std::isfinite(d))
      return fail("expected a finite number");
    return true;
  }

  // A number that is a whole number (no fraction or exponent), within +-2^53.
  bool integer(long long& i) {
    skipBlanks();
    const char* start = mP;
    bool bSimple = true;
    if (!numberSpan(bSimple)) return fail("expected a number");
    auto [ptr, ec] = std::from_chars(start, mP, i);
    if (ec != std::errc() || ptr != mP || i > kMaxJsonInteger || i < -kMaxJsonInteger)
      return fail("expected a whole number");
    return true;
  }
  bool integer(int& i, long long llMin, long long llMax, const char* strRange) {
    long long ll = 0;
    if (!integer(ll)) return false;
    if (ll < llMin || ll > llMax) return fail(strRange);
    i = static_cast<int>(ll);
    return true;
  }

  // true, false, or a number (non-zero for true), as the parameters' flags are written.
  bool flag(bool& b) {
    skipBlanks();
    if (word("true")) {
      b = true;
      return true;
    }
    if (word("false")) {
      b = false;
      return true;
    }
    double d = 0;
    if (!number(d)) return fail("expected true, false or a number");
    b = d != 0;
    return true;
  }

  // Steps over one value of any kind. Nested objects and arrays are walked with a count of
  // depth, not by recursion, so that no line can exhaust the stack.
  bool skipValue() {
    skipBlanks();
    if (mP >= mEnd) return fail("expected a value");
    const char c = *mP;
    if (c == '"') return string(mDecoded);
    if (c == 't') return word("true") || fail("expected a value");
    if (c == 'f') return word("false") || fail("expected a value");
    if (c == 'n') return word("null") || fail("expected a value");
    if (c != '{' && c != '[') {
      double d = 0;
      return number(d);
    }
    return skipNested();
  }

  // A value that may be null (a name the server has not got yet): false with `bNull` set.
  bool null() {
    skipBlanks();
    return word("null");
  }

 private:
  bool word(const char* strWord) {
    const std::size_t n = std::strlen(strWord);
    if (static_cast<std::size_t>(mEnd - mP) < n || std::memcmp(mP, strWord, n) != 0) return false;
    mP += n;
    return true;
  }

  bool hex4(std::uint32_t& code) {
    if (mEnd - mP < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char h = *mP++;
      code <<= 4;
      if (h >= '0' && h <= '9')
        code |= static_cast<std::uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        code |= static_cast<std::uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        code |= static_cast<std::uint32_t>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  static void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // Moves over a number's text, checking its grammar; `bSimple` is cleared by an exponent or
  // by more than 15 digits.
  bool numberSpan(bool& bSimple) {
    const char* p = mP;
    if (p < mEnd && *p == '-') ++p;
    if (p >= mEnd || !isDigit(*p)) return false;
    int iDigits = 0;
    if (*p == '0') {
      ++p;
      ++iDigits;
    } else {
      while (p < mEnd && isDigit(*p)) ++p, ++iDigits;
    }
    if (p < mEnd && *p == '.') {
      ++p;
      if (p >= mEnd || !isDigit(*p)) return false;
      while (p < mEnd && isDigit(*p)) ++p, ++iDigits;
    }
    if (p < mEnd && (*p == 'e' || *p == 'E')) {
      bSimple = false;
      ++p;
      if (p < mEnd && (*p == '+' || *p == '-')) ++p;
      if (p >= mEnd || !isDigit(*p)) return false;
      while (p < mEnd && isDigit(*p)) ++p;
    }
    if (iDigits > 15) bSimple = false;
    mP = p;
    return true;
  }

  // A checked number without exponent and of at most 15 digits: the digits make an exact
  // integer and the point an exact power of ten, so one division gives the correctly rounded
  // value, as from_chars would.
  static bool simpleDecimal(const char* p, const char* end, double& d) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool bNegative = *p == '-';
    if (bNegative) ++p;
    long long iMantissa = 0;
    int iDecimals = 0;
    bool bPoint = false;
    for (; p < end; ++p) {
      if (*p == '.') {
        bPoint = true;
        continue;
      }
      iMantissa = iMantissa * 10 + (*p - '0');
      if (bPoint) ++iDecimals;
    }
    const double dValue = static_cast<double>(iMantissa) / kPowers[iDecimals];
    d = bNegative ? -dValue : dValue;
    return true;
  }

  bool skipNested() {
    // Only the bytes that open, close or quote matter here; the values between are checked
    // loosely (a skipped member's content is never used), but brackets must pair.
    char stack[64];
    int iDepth = 0;
    while (mP < mEnd) {
      const char c = *mP;
      if (c == '"') {
        if (!string(mDecoded)) return false;
        continue;
      }
      ++mP;
      if (c == '{' || c == '[') {
        if (iDepth == static_cast<int>(sizeof stack)) return fail("values nested too deeply");
        stack[iDepth++] = c == '{' ? '}' : ']';
      } else if (c == '}' || c == ']') {
        if (iDepth == 0 || stack[iDepth - 1] != c) return fail("a bracket that does not match");
        if (--iDepth == 0) return true;
      }
    }
    return fail("an object or array is not closed");
  }

  const char* mP;
  const char* mEnd;
  std::string* mError;
  bool mFailed = false;
  std::string mDecoded;
};

// The kinds of record by their type's name.
GameLogLineKind kindOfType(std::string_view type) {
  if (type == "show") return GameLogLineKind::Show;
  if (type == "playmode") return GameLogLineKind::PlayMode;
  if (type == "team") return GameLogLineKind::Team;
  if (type == "server_param") return GameLogLineKind::ServerParam;
  if (type == "player_param") return GameLogLineKind::PlayerParam;
  if (type == "player_type") return GameLogLineKind::PlayerType;
  if (type == "msg") return GameLogLineKind::Message;
  return GameLogLineKind::Other;
}

bool readCycle(JsonCursor& cur, int& iCycle) {
  long long ll = 0;
  if (!cur.integer(ll)) return false;
  if (ll < 0 || ll > kMaxGameLogCycle)
    return cur.fail("the cycle " + std::to_string(ll) + " is outside a match (0 to " +
                    std::to_string(kMaxGameLogCycle) + ")");
  iCycle = static_cast<int>(ll);
  return true;
}

bool readBall(JsonCursor& cur, GameLogShow& show, bool& bBall) {
  double x = 0, y = 0, vx = 0, vy = 0;
  int iSeen = 0;
  bool bOk = cur.object([&](std::string_view key) {
    double* target = key == "x"    ? &x
                     : key == "y"  ? &y
                     : key == "vx" ? &vx
                     : key == "vy" ? &vy
                                   : nullptr;
    if (target == nullptr) return cur.skipValue();
    ++iSeen;
    return cur.number(*target);
  });
  if (!bOk) return false;
  if (iSeen != 4) return cur.fail("expected the ball as {\"x\",\"y\",\"vx\",\"vy\"}");
  show.ballPos = VecPosition(x, y);
  show.ballVel = VecPosition(vx, vy);
  bBall = true;
  return true;
}

bool readPlayer(JsonCursor& cur, GameLogPlayer& player) {
  // side, unum, state, x, y, vx, vy, body, neck: each must be there.
  enum { kSide = 1, kUnum = 2, kState = 4, kMotion = 8 * 63 };
  double d[6] = {0, 0, 0, 0, 0, 0};
  unsigned seen = 0;
  bool bOk = cur.object([&](std::string_view key) {
    if (key == "side") {
      std::string_view side;
      if (!cur.plainString(side)) return false;
      if (side != "l" && side != "r") return cur.fail("expected a player's side \"l\" or \"r\"");
      player.side = side[0];
      seen |= kSide;
      return true;
    }
    if (key == "unum") {
      seen |= kUnum;
      return cur.integer(player.iUnum, 1, 11, "expected a player's unum from 1 to 11");
    }
    if (key == "state") {
      seen |= kState;
      return cur.integer(player.iState, 0, 0x7fffffff, "expected a player's state");
    }
    static constexpr std::string_view kMotionKeys[6] = {"x", "y", "vx", "vy", "body", "neck"};
    for (int i = 0; i < 6; ++i) {
      if (key == kMotionKeys[i]) {
        seen |= 8u << i;
        return cur.number(d[i]);
      }
    }
    return cur.skipValue();
  });
  if (!bOk) return false;
  if (seen != (kSide | kUnum | kState | kMotion))
    return cur.fail("expected a player with side, unum, state, x, y, vx, vy, body and neck");
  player.pos = VecPosition(d[0], d[1]);
  player.vel = VecPosition(d[2], d[3]);
  player.dBody = d[4];
  player.dNeck = d[5];
  return true;
}

bool readPlayers(JsonCursor& cur, GameLogShow& show) {
  show.iPlayers = 0;
  return cur.array([&](int) {
    if (show.iPlayers == GameLogShow::kMaxPlayers)
      return cur.fail("more than 22 players in one show");
    if (!readPlayer(cur, show.players[show.iPlayers])) return false;
    ++show.iPlayers;
    return true;
  });
}

bool readParams(JsonCursor& cur, GameLogParams& params) {
  params = GameLogParams();
  return cur.object([&](std::string_view key) {
    if (key == "player_size") return cur.number(params.dPlayerSize);
    if (key == "ball_size") return cur.number(params.dBallSize);
    if (key == "fullstate_l") return cur.flag(params.bFullStateLeft);
    if (key == "fullstate_r") return cur.flag(params.bFullStateRight);
    if (key == "half_time") return cur.number(params.dHalfTime);
    if (key == "simulator_step") return cur.number(params.dSimulatorStep);
    if (key == "nr_normal_halfs") return cur.number(params.dNormalHalves);
    return cur.skipValue();
  });
}

bool readTeams(JsonCursor& cur, GameLogLine& line) {
  return cur.array([&](int) {
    char side = 0;
    std::string strName;
    long long llScore = 0;
    bool bScore = false;
    bool bOk = cur.object([&](std::string_view key) {
      if (key == "side") {
        std::string_view strSide;
        if (!cur.plainString(strSide)) return false;
        if (strSide != "l" && strSide != "r")
          return cur.fail("expected a team's side \"l\" or \"r\"");
        side = strSide[0];
        return true;
      }
      if (key == "name") {
        if (cur.null()) {  // a name given twice: the last counts, as for every member
          strName.clear();
          return true;
        }
        if (!cur.string(strName)) return false;
        // A name goes into the tab-separated statistics line: no server takes one with a blank
        // or a control character, and one that held a tab or a line end would break the line.
        for (char c : strName)
          if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f')
            return cur.fail("a team name with a blank or a control character");
        return true;
      }
      if (key == "score") {
        bScore = true;
        if (!cur.integer(llScore)) return false;
        return (llScore >= 0 && llScore <= kMaxGameLogScore) ||
               cur.fail("expected a score from 0 to 1000000");
      }
      return cur.skipValue();
    });
    if (!bOk) return false;
    if (side == 0 || !bScore) return cur.fail("expected a team with side and score");
    (side == 'l' ? line.strTeamLeft : line.strTeamRight) = strName;
    (side == 'l' ? line.iScoreLeft : line.iScoreRight) = static_cast<int>(llScore);
    return true;
  });
}

bool readRecord(JsonCursor& cur, GameLogLine& line) {
  // The kind is known only from "type", which may come after the members it governs, so every
  // member a kind uses is read into its place whatever the type; the type then decides.
  std::string_view type;
  bool bType = false, bTime = false, bMode = false, bBall = false, bPlayers = false, bTeams = false,
       bParams = false;
  line.strTeamLeft.clear();
  line.strTeamRight.clear();
  line.iScoreLeft = line.iScoreRight = 0;
  line.show.iPlayers = 0;
  std::string strType;
  bool bOk = cur.object([&](std::string_view key) {
    if (key == "type") {
      if (bType) return cur.fail("a record with two types");
      bType = true;
      if (!cur.plainString(type)) return false;
      strType.assign(type);  // the cursor's scratch may be reused by later members
      return true;
    }
    if (key == "time") {
      bTime = true;
      return readCycle(cur, line.iCycle);
    }
    if (key == "mode") {
      bMode = true;
      return cur.string(line.strPlayMode);
    }
    if (key == "ball") return readBall(cur, line.show, bBall);
    if (key == "players") {
      bPlayers = true;
      return readPlayers(cur, line.show);
    }
    if (key == "teams") {
      bTeams = true;
      return readTeams(cur, line);
    }
    if (key == "params") {
      bParams = true;
      return readParams(cur, line.params);
    }
    return cur.skipValue();
  });
  if (!bOk) return false;
  if (!bType) return cur.fail("a record without \"type\"");
  line.kind = kindOfType(strType);
  switch (line.kind) {
    case GameLogLineKind::Show:
      if (!bTime) return cur.fail("a show without \"time\"");
      if (!bBall) return cur.fail("a show without the ball");
      if (!bPlayers) line.show.iPlayers = 0;
      line.show.iCycle = line.iCycle;
      break;
    case GameLogLineKind::PlayMode:
      if (!bTime || !bMode || line.strPlayMode.empty())
        return cur.fail("expected a playmode with \"time\" and \"mode\"");
      break;
    case GameLogLineKind::Team:
      if (!bTime || !bTeams) return cur.fail("expected a team record with \"time\" and \"teams\"");
      break;
    case GameLogLineKind::ServerParam:
      if (!bParams) line.params = GameLogParams();
      break;
    case GameLogLineKind::Message:
      if (!bTime) return cur.fail("a msg without \"time\"");
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

bool isGameLogJsonStart(std::string_view strLine) {
  std::size_t i = strLine.find_first_not_of(" \t\r");
  return i != std::string_view::npos && strLine[i] == '[';
}

bool readGameLogJsonLine(std::string_view strText, GameLogLine& line, std::string* strError) {
  JsonCursor cur(strText, strError);
  if (cur.atEnd()) {
    line.kind = GameLogLineKind::Blank;
    return true;
  }
  for (const auto& [bracket, kind] :
       {std::pair{'[', GameLogLineKind::ArrayOpen}, std::pair{']', GameLogLineKind::ArrayClose}}) {
    if (!cur.expect(bracket)) continue;
    line.kind = kind;
    if (!cur.atEnd()) return cur.fail("expected one record a line, and '[' or ']' alone");
    return true;
  }
  if (!cur.peek('{')) return cur.fail("expected a record beginning with '{'");
  if (!readRecord(cur, line)) return false;
  cur.expect(',');
  if (!cur.atEnd()) return cur.fail("text after the end of the record");
  return true;
}
