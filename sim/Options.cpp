/*
 * Turns the command-line words into a SimConfig: each option is matched by exact name and takes
 * its value either inline after '=' or from the next word. Numeric values are range-checked
 * through readLong before they are stored. Options may come in any order, and a later one
 * overrides an earlier one. The rules that involve two options (distinct team names, distinct
 * ports) are checked only once all words are read, so they also apply to the defaults.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace fieldsim {

namespace {

// Accepts only a whole decimal string within [lo, hi]. strtol must consume every character, so
// "12x" fails at 'x'; a value too large for long sets ERANGE, which is why errno is cleared first.
// The empty check matters because strtol on "" consumes nothing and leaves end at the terminator,
// which would read as 0. A leading sign or leading blanks are still accepted by strtol.
bool readLong(const std::string& text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool validTeamName(const std::string& name) {
  // A team name travels inside messages as one word: letters, digits, '-' and '_' only.
  if (name.empty() || name.size() > 15) return false;
  // Checks each byte against explicit ASCII ranges, so blanks, brackets and bytes outside ASCII
  // are all refused.
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string usageText() {
  return "Usage: fieldsim [options]\n"
         "A small stand-in for the soccer server: two scripted teams, a referee, and the\n"
         "server's side of the trainer and online coach protocol on loopback UDP.\n"
         "\n"
         "  --coach-port N      trainer port (default 6001)\n"
         "  --olcoach-port N    online coach port (default 6002)\n"
         "  --left NAME         left team name (default Vorlaxa)\n"
         "  --right NAME        right team name (default Other)\n"
         "  --seed N            random seed (default: from the clock)\n"
         "  --synch             synchronous mode: every cycle waits for (done)\n"
         "  --step MS           simulator step in milliseconds (default 100)\n"
         "  --half-cycles N     cycles per half (default 3000)\n"
         "  --kickoff-wait N    cycles before an automatic kick-off once a coach is\n"
         "                      connected; 0 waits for the trainer (default 100)\n"
         "  --log FILE          write one line per cycle with every position\n"
         "  --game-log FILE     write the match as a server game log (ULG6)\n"
         "  --quiet             print nothing but errors\n"
         "  --rate              at the end, print the cycles per second from cycle 1\n"
         "  --refuse-trainer    refuse every trainer init with\n"
         "                      (error connected_offline_coach_without_coach_mode)\n"
         "  --refuse-coach-inits N\n"
         "                      refuse the first N online coach inits with\n"
         "                      (error no_such_team) (default 0)\n"
         "  --help              show this text\n";
}

OptionsResult parseOptions(const std::vector<std::string>& args, SimConfig& cfg,
                           std::string& message, std::uint32_t defaultSeed) {
  // Set before the loop so that a --seed anywhere in the list overrides it.
  cfg.seed = defaultSeed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasInlineValue = false;
    // Only a word that starts with "--" is split, at its first '=', so "--step=50" becomes name
    // "--step" and value "50"; the value may itself contain '='.
    std::size_t eq = name.find('=');
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasInlineValue = true;
    }
    // Uses the inline value when there is one, else consumes the following word by advancing the
    // loop index, so "--log out.txt" takes two entries of args. A missing value at the end of the
    // list sets message and fails.
    auto needValue = [&](std::string& out) {
      if (hasInlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) {
        message = "option " + name + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](long lo, long hi, long& out) {
      std::string text;
      if (!needValue(text)) return false;
      if (!readLong(text, lo, hi, out)) {
        message = "option " + name + ": '" + text + "' is not a number from " + std::to_string(lo) +
                  " to " + std::to_string(hi);
        return false;
      }
      return true;
    };
    long n = 0;
    // Help is returned at once, before later words are looked at, so "--help --bogus" still shows
    // help.
    if (name == "--help" || name == "-h") return OptionsResult::Help;
    if (name == "--synch") {
      cfg.synch = true;
    } else if (name == "--quiet") {
      cfg.quiet = true;
    } else if (name == "--rate") {
      cfg.reportRate = true;
    } else if (name == "--refuse-trainer") {
      cfg.refuseTrainer = true;
    } else if (name == "--refuse-coach-inits") {
      if (!number(0, 1000000, n)) return OptionsResult::Error;
      cfg.refuseCoachInits = static_cast<int>(n);
    } else if (name == "--coach-port") {
      if (!number(1, 65535, n)) return OptionsResult::Error;
      cfg.coachPort = static_cast<int>(n);
    } else if (name == "--olcoach-port") {
      if (!number(1, 65535, n)) return OptionsResult::Error;
      cfg.olcoachPort = static_cast<int>(n);
    } else if (name == "--seed") {
      // The upper bound is UINT32_MAX where long can hold it and LONG_MAX where long is 32 bits,
      // so the cast below never wraps; on such a platform seeds above 2147483647 are refused.
      if (!number(0, UINT32_MAX >= LONG_MAX ? LONG_MAX : static_cast<long>(UINT32_MAX), n))
        return OptionsResult::Error;
      cfg.seed = static_cast<std::uint32_t>(n);
    } else if (name == "--step") {
      if (!number(1, 10000, n)) return OptionsResult::Error;
      cfg.stepMs = static_cast<int>(n);
    } else if (name == "--half-cycles") {
      if (!number(1, 1000000, n)) return OptionsResult::Error;
      cfg.halfCycles = static_cast<int>(n);
    } else if (name == "--kickoff-wait") {
      if (!number(0, 1000000, n)) return OptionsResult::Error;
      cfg.kickoffWait = static_cast<int>(n);
    } else if (name == "--left" || name == "--right") {
      std::string team;
      if (!needValue(team)) return OptionsResult::Error;
      if (!validTeamName(team)) {
        message = "option " + name + ": a team name is 1 to 15 letters, digits, '-' or '_'";
        return OptionsResult::Error;
      }
      (name == "--left" ? cfg.leftName : cfg.rightName) = team;
    } else if (name == "--log") {
      if (!needValue(cfg.logFile)) return OptionsResult::Error;
    } else if (name == "--game-log") {
      if (!needValue(cfg.gameLogFile)) return OptionsResult::Error;
    } else {
      // The message quotes the whole word, including any inline "=value".
      message = "unknown option " + args[i];
      return OptionsResult::Error;
    }
  }
  // Compared after parsing, so "--left A --right A" fails here whatever the order of the words.
  if (cfg.leftName == cfg.rightName) {
    message = "the two teams need different names";
    return OptionsResult::Error;
  }
  if (cfg.coachPort == cfg.olcoachPort) {
    message = "the trainer and online coach ports must differ";
    return OptionsResult::Error;
  }
  return OptionsResult::Run;
}

}  // namespace fieldsim
