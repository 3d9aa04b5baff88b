#include "soccer/SoccerCommand.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "runtime/ServerSettings.h"

namespace {

const char* const kCommandNames[] = {
    "illegal", "dash",       "turn", "turn_neck",          "change_view", "catch",  "kick",
    "move",    "sense_body", "say",  "change_player_type", "attentionto", "tackle", "pointto",
};
static_assert(std::size(kCommandNames) == CMD_MAX_COMMANDS, "one name per command kind");

// The number a "%d" of the command text shows: truncated toward zero, saturated.
int whole(double d) {
  return getParteInteira(d);
}

bool inRange(double v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// Whether the number a "%d" shows for v lies in [lo, hi] (never for NaN).
bool wholeInRange(double v, int lo, int hi) {
  return !std::isnan(v) && inRange(whole(v), lo, hi);
}

const char* wordOr(const char* word, const char* fallback) {
  return word ? word : fallback;
}

// The limits the texts are checked against.
struct Limits {
  int minPower, maxPower, minMoment, maxMoment, minNeckMoment, maxNeckMoment;
};

Limits limitsOf(const ServerSettings* ss) {
  static const ServerSettings defaults;
  const ServerSettings& s = ss ? *ss : defaults;
  return {s.getMinPower(),  s.getMaxPower(),      s.getMinMoment(),
          s.getMaxMoment(), s.getMinNeckMoment(), s.getMaxNeckMoment()};
}

}  // namespace

SoccerCommand::SoccerCommand(CommandT com, double d1, double d2, double d3)
    : time(-1, 0),
      commandType(com),
      dAngle(UnknownDoubleValue),
      dPower(UnknownDoubleValue),
      vq(VQ_ILLEGAL),
      va(VA_ILLEGAL),
      dX(UnknownDoubleValue),
      dY(UnknownDoubleValue),
      str(),
      iTimes(1) {
  if (com == CMD_CHANGEVIEW) {
    va = SoccerTypes::getViewAngleFromInt(whole(d1));
    vq = SoccerTypes::getViewQualityFromInt(whole(d2));
  } else if (com != CMD_SAY) {
    makeCommand(com, d1, d2, d3);
  }
}

SoccerCommand::SoccerCommand(CommandT com, const char* msg) : SoccerCommand(com) {
  makeCommand(com, msg);
}

void SoccerCommand::makeCommand(CommandT com, double d1, double d2, double d3) {
  commandType = com;
  switch (com) {
    case CMD_DASH:
    case CMD_TACKLE:
      dPower = d1;
      break;
    case CMD_TURN:
    case CMD_TURNNECK:
    case CMD_CATCH:
      dAngle = d1;
      break;
    case CMD_KICK:
      dPower = d1;
      dAngle = d2;
      break;
    case CMD_MOVE:
      dX = d1;
      dY = d2;
      dAngle = d3 == UnknownDoubleValue ? 0.0 : d3;
      break;
    case CMD_CHANGEPLAYER:
    case CMD_ATTENTIONTO:
    case CMD_POINTTO:
      dX = d1;
      dY = d2;
      break;
    default:
      break;
  }
}

void SoccerCommand::makeCommand(CommandT com, ViewAngleT v, ViewQualityT q) {
  commandType = com;
  if (com == CMD_CHANGEVIEW) {
    va = v;
    vq = q;
  }
}

void SoccerCommand::makeCommand(CommandT com, const char* msg) {
  commandType = com;
  if (com != CMD_SAY) return;
  const char* text = msg ? msg : "";
  std::size_t length = std::strlen(text);
  if (length > MaxSayLength) {
    std::fprintf(stderr,
                 "(SoccerCommand::makeCommand) say text of %zu characters refused (at most %zu): "
                 "%s\n",
                 length, MaxSayLength, text);
    str[0] = '\0';
    return;
  }
  std::memcpy(str, text, length + 1);
}

bool SoccerCommand::getCommandString(char* buf, ServerSettings* ss) {
  return getCommandString(buf, MaxCommandText, ss);
}

bool SoccerCommand::getCommandString(char* buf, std::size_t bufSize, ServerSettings* ss) {
  SS = ss;
  const Limits lim = limitsOf(ss);
  char text[MaxCommandText] = "";
  bool valid = true;

  switch (commandType) {
    case CMD_ILLEGAL:
      break;
    case CMD_DASH:
      if (dPower > lim.maxPower) dPower = lim.maxPower;  // the one command sent clipped
      if (dPower >= lim.minPower) {
        std::snprintf(text, sizeof text, "(dash %d)", whole(dPower));
      } else {
        dPower = 0.0;
        valid = false;
      }
      break;
    case CMD_TURN:
      if (inRange(dAngle, lim.minMoment, lim.maxMoment)) {
        std::snprintf(text, sizeof text, "(turn %d)", whole(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeTurnCommand) argument %d incorrect (%d, %d)\n",
                     whole(dAngle), lim.minMoment, lim.maxMoment);
        dAngle = 0.0;
        valid = false;
      }
      break;
    case CMD_TURNNECK:
      if (wholeInRange(dAngle, lim.minNeckMoment, lim.maxNeckMoment)) {
        std::snprintf(text, sizeof text, "(turn_neck %d)", whole(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeTurnNeckCommand) argument %d is wrong\n",
                     whole(dAngle));
        dAngle = 0.0;
        valid = false;
      }
      break;
    case CMD_CHANGEVIEW: {
      const char* angle = SoccerTypes::getViewAngleStr(va);
      const char* quality = SoccerTypes::getViewQualityStr(vq);
      if (angle && quality) {
        std::snprintf(text, sizeof text, "(change_view %s %s)", angle, quality);
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeChangeViewCommand) wrong arguments %s %s\n",
                     wordOr(angle, "illegal"), wordOr(quality, "illegal"));
        valid = false;
      }
      break;
    }
    case CMD_CATCH:
      if (inRange(dAngle, lim.minMoment, lim.maxMoment)) {
        std::snprintf(text, sizeof text, "(catch %d)", whole(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeCatchCommand) angle %f out of bounds\n", dAngle);
        valid = false;
      }
      break;
    case CMD_KICK:
      if (inRange(dPower, lim.minPower, lim.maxPower) &&
          inRange(dAngle, lim.minMoment, lim.maxMoment)) {
        std::snprintf(text, sizeof text, "(kick %d %d)", whole(dPower), whole(dAngle));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeKickCommand) one argument %d or %d is wrong\n",
                     whole(dPower), whole(dAngle));
        valid = false;
      }
      break;
    case CMD_MOVE:
      if (dX >= -57.5 && dX <= 57.5 && dY >= -39.0 && dY <= 39.0) {
        std::snprintf(text, sizeof text, "(move %d %d)", whole(dX), whole(dY));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeMoveCommand) one argument %d or %d is wrong\n",
                     whole(dX), whole(dY));
        valid = false;
      }
      break;
    case CMD_SENSEBODY:
      std::snprintf(text, sizeof text, "(sense_body)");
      break;
    case CMD_SAY:
      if (str[0] != '\0') {
        std::snprintf(text, sizeof text, "(say \"%s\")", str);
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeSayCommand) no string filled in\n");
        valid = false;
      }
      break;
    case CMD_CHANGEPLAYER:
      // The fixed 18 heterogeneous types, 0 to 17.
      if (wholeInRange(dX, 1, 11) && wholeInRange(dY, 0, 17)) {
        std::snprintf(text, sizeof text, "(change_player_type %d %d)", whole(dX), whole(dY));
      } else {
        std::fprintf(stderr,
                     "(SoccerCommand::makeChangePlayerCommand) argument %d or %d is wrong\n",
                     whole(dX), whole(dY));
        valid = false;
      }
      break;
    case CMD_ATTENTIONTO: {
      const char* side = dX < 0 ? "opp" : "our";
      if (dY < 0) {
        std::snprintf(text, sizeof text, "(attentionto off)");
      } else if (wholeInRange(dY, 1, 11)) {
        std::snprintf(text, sizeof text, "(attentionto %s %d)", side, whole(dY));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeAttentionToCommand) argument %s or %d is wrong\n",
                     side, whole(dY));
        valid = false;
      }
      break;
    }
    case CMD_TACKLE:
      if (inRange(dPower, lim.minPower, lim.maxPower)) {
        std::snprintf(text, sizeof text, "(tackle %d)", whole(dPower));
      } else {
        std::fprintf(stderr, "(SoccerCommand::makeTackleCommand) power %d out of bounds (%d,%d)\n",
                     whole(dPower), lim.minPower, lim.maxPower);
        valid = false;
      }
      break;
    case CMD_POINTTO:
      if (dX < 0) {
        std::snprintf(text, sizeof text, "(pointto off)");
      } else if (inRange(dY, lim.minMoment, lim.maxMoment)) {
        int n = std::snprintf(text, sizeof text, "(pointto %1.2f %1.2f)", dX, dY);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof text) {
          // A distance so large its digits do not fit: refused rather than cut.
          std::fprintf(stderr, "(SoccerCommand::makePointToCommand) arg %f or %f is wrong\n", dX,
                       dY);
          valid = false;
        }
      } else {
        std::fprintf(stderr, "(SoccerCommand::makePointToCommand) arg %f or %f is wrong\n", dX, dY);
        valid = false;
      }
      break;
    default:
      std::fprintf(stderr, "(ActHandler::makeCommandString) Unkown command!\n");
      valid = false;
      break;
  }

  if (bufSize == 0) return false;
  std::size_t length = std::strlen(text);
  if (valid && length >= bufSize) {
    std::fprintf(stderr, "(SoccerCommand::getCommandString) %s does not fit %zu bytes\n", text,
                 bufSize);
    valid = false;
  }
  if (!valid) {
    buf[0] = '\0';
    return false;
  }
  std::memcpy(buf, text, length + 1);
  return true;
}

const char* SoccerCommand::getCommandName(CommandT com) {
  return com >= 0 && com < CMD_MAX_COMMANDS ? kCommandNames[com] : "illegal";
}

void SoccerCommand::show(std::ostream& os) const {
  os << "command " << getCommandName(commandType) << " time " << time << " times " << iTimes
     << " power " << dPower << " angle " << dAngle << " x " << dX << " y " << dY << " view "
     << wordOr(SoccerTypes::getViewAngleStr(va), "illegal") << " "
     << wordOr(SoccerTypes::getViewQualityStr(vq), "illegal") << " say \"" << str << "\""
     << std::endl;
}

std::ostream& operator<<(std::ostream& os, const SoccerCommand& soc) {
  soc.show(os);
  return os;
}
