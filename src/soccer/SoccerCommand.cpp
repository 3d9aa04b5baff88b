/*
 * Turns a SoccerCommand record into the text the server receives. Each CommandT has one row in
 * kCommandKinds that pairs its server name with a text maker. getCommandString takes the limits
 * from the given ServerSettings, or from a default-constructed one. It runs the row's maker into a
 * local TextBuffer and copies the text into the caller's buffer only when the maker accepted it
 * and it fits. Makers may change the record itself: a dash is clipped to the maximum power, and a
 * refused dash, turn or turn_neck has its argument zeroed. The constructors and makeCommand fill
 * only the fields the kind uses.
 */
#include "soccer/SoccerCommand.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "runtime/ServerSettings.h"

namespace {

// The number a "%d" of the command text shows: truncated toward zero, saturated.
int whole(double d) {
  return getParteInteira(d);
}

// Compares the raw double, not the truncated number, so 10.7 against a maximum of 10 is refused
// although "%d" would show 10. NaN fails both comparisons and is refused too.
bool inRange(double v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// Whether the number a "%d" shows for v lies in [lo, hi] (never for NaN).
bool wholeInRange(double v, int lo, int hi) {
  // NaN is rejected before it reaches the truncation; otherwise 11.9 truncates to 11 and is
  // accepted for a range of 1..11.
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
  // Built once, on the first call with or without ss, and kept for the program's life, so the
  // reference below never dangles.
  static const ServerSettings defaults;
  const ServerSettings& s = ss ? *ss : defaults;
  return {s.getMinPower(),  s.getMaxPower(),      s.getMinMoment(),
          s.getMaxMoment(), s.getMinNeckMoment(), s.getMaxNeckMoment()};
}

// Room for one command text.
struct TextBuffer {
  // Starts empty, so a maker that refuses or writes nothing leaves "" behind.
  char text[SoccerCommand::kMaxCommandText] = "";

  // Writes the text; whether it fit whole.
  bool write(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the whole text would have and always terminates what it wrote.
    // With 128 bytes, a 128-character text gives n = 128 and is reported as not fitting, though a
    // cut copy stays in the buffer.
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return n >= 0 && static_cast<std::size_t>(n) < sizeof text;
  }
};

// Tells the error stream why a command is refused; always false, the result of a refusal.
bool refused(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool refused(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  return false;
}

// The record changes in two places only. A dash above the maximum power is sent at the
// maximum: the one command sent clipped, and the record keeps the power sent.
void clipDashPowerToMaximum(SoccerCommand& cmd, const Limits& lim) {
  // With a maximum of 100, a dPower of 150 becomes 100 and "(dash 100)" is sent. A NaN power is
  // not greater than the maximum and passes through unchanged, to be refused below.
  if (cmd.dPower > lim.maxPower) cmd.dPower = lim.maxPower;
}

// A refused dash, turn or turn_neck leaves 0 in its argument, so that the queued record
// predicts no effect for a command the server never receives.
void resetRefusedArgument(double& argument) {
  argument = 0.0;
}

// One function per command kind: each writes the kind's text into `out` and returns
// whether the command is valid; an invalid one is never sent.
using TextMaker = bool (*)(SoccerCommand& cmd, const Limits& lim, TextBuffer& out);

bool noCommandText(SoccerCommand&, const Limits&, TextBuffer&) {
  return true;  // nothing to send, and nothing wrong
}

bool dashText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  clipDashPowerToMaximum(cmd, lim);
  // A dash has no upper refusal because of the clip; below the minimum it is refused with no
  // message, unlike the other kinds.
  if (cmd.dPower >= lim.minPower) return out.write("(dash %d)", whole(cmd.dPower));
  resetRefusedArgument(cmd.dPower);  // refused without a message
  return false;
}

bool turnText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  // The raw angle is checked here, while turn_neck checks the truncated one.
  if (inRange(cmd.dAngle, lim.minMoment, lim.maxMoment)) {
    return out.write("(turn %d)", whole(cmd.dAngle));
  }
  refused("(SoccerCommand::makeTurnCommand) argument %d incorrect (%d, %d)\n", whole(cmd.dAngle),
          lim.minMoment, lim.maxMoment);
  resetRefusedArgument(cmd.dAngle);
  return false;
}

bool turnNeckText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  if (wholeInRange(cmd.dAngle, lim.minNeckMoment, lim.maxNeckMoment)) {
    return out.write("(turn_neck %d)", whole(cmd.dAngle));
  }
  refused("(SoccerCommand::makeTurnNeckCommand) argument %d is wrong\n", whole(cmd.dAngle));
  resetRefusedArgument(cmd.dAngle);
  return false;
}

bool changeViewText(SoccerCommand& cmd, const Limits&, TextBuffer& out) {
  // Both words are null for a value outside their table, as VA_ILLEGAL and VQ_ILLEGAL are.
  const char* angle = SoccerTypes::getViewAngleStr(cmd.va);
  const char* quality = SoccerTypes::getViewQualityStr(cmd.vq);
  if (angle && quality) return out.write("(change_view %s %s)", angle, quality);
  return refused("(SoccerCommand::makeChangeViewCommand) wrong arguments %s %s\n",
                 wordOr(angle, "illegal"), wordOr(quality, "illegal"));
}

bool catchText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  if (inRange(cmd.dAngle, lim.minMoment, lim.maxMoment)) {
    return out.write("(catch %d)", whole(cmd.dAngle));
  }
  // Catch and kick refusals leave their arguments in the record as they were; only dash, turn and
  // turn_neck reset them.
  return refused("(SoccerCommand::makeCatchCommand) angle %f out of bounds\n", cmd.dAngle);
}

bool kickText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  if (inRange(cmd.dPower, lim.minPower, lim.maxPower) &&
      inRange(cmd.dAngle, lim.minMoment, lim.maxMoment)) {
    return out.write("(kick %d %d)", whole(cmd.dPower), whole(cmd.dAngle));
  }
  return refused("(SoccerCommand::makeKickCommand) one argument %d or %d is wrong\n",
                 whole(cmd.dPower), whole(cmd.dAngle));
}

bool moveText(SoccerCommand& cmd, const Limits&, TextBuffer& out) {
  // The bounds are fixed here rather than taken from the limits: x within ±57.5, y within ±39.
  if (cmd.dX >= -57.5 && cmd.dX <= 57.5 && cmd.dY >= -39.0 && cmd.dY <= 39.0) {
    return out.write("(move %d %d)", whole(cmd.dX), whole(cmd.dY));
  }
  return refused("(SoccerCommand::makeMoveCommand) one argument %d or %d is wrong\n", whole(cmd.dX),
                 whole(cmd.dY));
}

bool senseBodyText(SoccerCommand&, const Limits&, TextBuffer& out) {
  return out.write("(sense_body)");
}

bool sayText(SoccerCommand& cmd, const Limits&, TextBuffer& out) {
  // makeCommand already keeps str within kMaxSayLength characters, so "(say \"...\")" stays far
  // below the buffer size; an empty or refused text is refused here.
  if (cmd.str[0] != '\0') return out.write("(say \"%s\")", cmd.str);
  return refused("(SoccerCommand::makeSayCommand) no string filled in\n");
}

bool changePlayerText(SoccerCommand& cmd, const Limits&, TextBuffer& out) {
  // The fixed 18 heterogeneous types, 0 to 17.
  if (wholeInRange(cmd.dX, 1, 11) && wholeInRange(cmd.dY, 0, 17)) {
    return out.write("(change_player_type %d %d)", whole(cmd.dX), whole(cmd.dY));
  }
  return refused("(SoccerCommand::makeChangePlayerCommand) argument %d or %d is wrong\n",
                 whole(cmd.dX), whole(cmd.dY));
}

bool attentionToText(SoccerCommand& cmd, const Limits&, TextBuffer& out) {
  // The sign of dX picks the team. A negative dY turns attention off whatever dX holds. A dY of 0
  // or 12, or NaN, is refused.
  const char* side = cmd.dX < 0 ? "opp" : "our";
  if (cmd.dY < 0) return out.write("(attentionto off)");
  if (wholeInRange(cmd.dY, 1, 11)) return out.write("(attentionto %s %d)", side, whole(cmd.dY));
  return refused("(SoccerCommand::makeAttentionToCommand) argument %s or %d is wrong\n", side,
                 whole(cmd.dY));
}

bool tackleText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  if (inRange(cmd.dPower, lim.minPower, lim.maxPower)) {
    return out.write("(tackle %d)", whole(cmd.dPower));
  }
  return refused("(SoccerCommand::makeTackleCommand) power %d out of bounds (%d,%d)\n",
                 whole(cmd.dPower), lim.minPower, lim.maxPower);
}

bool pointToText(SoccerCommand& cmd, const Limits& lim, TextBuffer& out) {
  // A negative dX switches pointing off. Only dY is checked against the moment limits; dX is
  // bounded only by whether its "%1.2f" digits fit the buffer.
  if (cmd.dX < 0) return out.write("(pointto off)");
  // A distance so large its digits do not fit is refused rather than cut.
  if (inRange(cmd.dY, lim.minMoment, lim.maxMoment) &&
      out.write("(pointto %1.2f %1.2f)", cmd.dX, cmd.dY)) {
    return true;
  }
  return refused("(SoccerCommand::makePointToCommand) arg %f or %f is wrong\n", cmd.dX, cmd.dY);
}

bool unknownKindText(SoccerCommand&, const Limits&, TextBuffer&) {
  // Used for a commandType outside 0..CMD_MAX_COMMANDS-1, which kindOf answers with null.
  return refused("(ActHandler::makeCommandString) Unkown command!\n");
}

struct CommandKind {
  CommandT kind;
  const char* name;  // the server's name of the command
  TextMaker makeText;
};

// Indexed by CommandT.
constexpr CommandKind kCommandKinds[] = {
    {CMD_ILLEGAL, "illegal", noCommandText},
    {CMD_DASH, "dash", dashText},
    {CMD_TURN, "turn", turnText},
    {CMD_TURNNECK, "turn_neck", turnNeckText},
    {CMD_CHANGEVIEW, "change_view", changeViewText},
    {CMD_CATCH, "catch", catchText},
    {CMD_KICK, "kick", kickText},
    {CMD_MOVE, "move", moveText},
    {CMD_SENSEBODY, "sense_body", senseBodyText},
    {CMD_SAY, "say", sayText},
    {CMD_CHANGEPLAYER, "change_player_type", changePlayerText},
    {CMD_ATTENTIONTO, "attentionto", attentionToText},
    {CMD_TACKLE, "tackle", tackleText},
    {CMD_POINTTO, "pointto", pointToText},
};
// With the check below, row i always describes kind i, so a new CommandT needs a row here, in
// enumeration order.
static_assert(std::size(kCommandKinds) == CMD_MAX_COMMANDS, "one row per command kind");

constexpr bool rowsFollowTheKinds() {
  for (std::size_t i = 0; i < std::size(kCommandKinds); ++i) {
    if (kCommandKinds[i].kind != static_cast<CommandT>(i)) return false;
  }
  return true;
}
static_assert(rowsFollowTheKinds(), "row i describes command kind i");

// The row of a command kind, or nullptr for a number that is no kind.
const CommandKind* kindOf(CommandT com) {
  // CommandT has int as its underlying type, so any int may arrive cast to it; negatives and
  // values from CMD_MAX_COMMANDS upward get null.
  return com >= 0 && com < CMD_MAX_COMMANDS ? &kCommandKinds[com] : nullptr;
}

}  // namespace

// Every field starts as unknown or illegal. For change_view, d1 and d2 are truncated and
// converted, so 1.9 and 0 give VA_NORMAL and VQ_HIGH, and 5 gives VA_ILLEGAL. A say takes no
// numbers, so its text comes from the other constructor.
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

// For CMD_SAY the delegated constructor fills nothing, so only the text copy below sets the
// record.
SoccerCommand::SoccerCommand(CommandT com, const char* msg) : SoccerCommand(com) {
  makeCommand(com, msg);
}

// Only the fields of the given kind are written; the rest keep whatever they held before. Kinds
// without numeric arguments, such as sense_body, change only commandType.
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
      // A move given no third argument gets angle 0 rather than UnknownDoubleValue.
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
  // For any other kind only commandType changes, and the view fields stay as they were.
  if (com == CMD_CHANGEVIEW) {
    va = v;
    vq = q;
  }
}

void SoccerCommand::makeCommand(CommandT com, const char* msg) {
  commandType = com;
  if (com != CMD_SAY) return;
  // A null message is taken as empty; such a say is later refused by sayText.
  const char* text = msg ? msg : "";
  std::size_t length = std::strlen(text);
  // Exactly kMaxSayLength (10) characters are accepted; 11 are refused and leave str empty.
  if (length > kMaxSayLength) {
    std::fprintf(stderr,
                 "(SoccerCommand::makeCommand) say text of %zu characters refused (at most %zu): "
                 "%s\n",
                 length, kMaxSayLength, text);
    str[0] = '\0';
    return;
  }
  // Copies the terminator too, which str has room for as kMaxSayLength + 1 bytes.
  std::memcpy(str, text, length + 1);
}

bool SoccerCommand::getCommandString(char* buf, ServerSettings* ss) {
  // Assumes buf holds at least kMaxCommandText bytes.
  return getCommandString(buf, kMaxCommandText, ss);
}

bool SoccerCommand::getCommandString(char* buf, std::size_t bufSize, ServerSettings* ss) {
  // Recorded even when ss is null.
  SS = ss;
  const CommandKind* kind = kindOf(commandType);
  TextBuffer out;
  // The maker runs before the buffer size is looked at, so its clipping or zeroing of the record
  // happens even when nothing is written.
  bool valid = (kind ? kind->makeText : unknownKindText)(*this, limitsOf(ss), out);
  const char* text = out.text;

  // With no room at all, not even the terminator can be written, so buf is left untouched.
  if (bufSize == 0) return false;
  std::size_t length = std::strlen(text);
  // An accepted text is refused whole rather than cut: with bufSize 10, "(dash 100)" needs 11
  // bytes and is refused.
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
  const CommandKind* kind = kindOf(com);
  // A number that is no kind, and CMD_ILLEGAL through its own row, both give "illegal".
  return kind ? kind->name : "illegal";
}

void SoccerCommand::show(std::ostream& os) const {
  // Every field is written whatever the kind, so the unused ones show their UnknownDoubleValue or
  // illegal words.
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
