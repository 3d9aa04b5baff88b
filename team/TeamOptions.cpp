/*
 * Turns the command-line words into TeamOptions, checking each value and stopping at the first
 * error; the usage text lists the same options with their defaults.
 */
#include "TeamOptions.h"

#include <cctype>
#include <cstdlib>

namespace team {

const char* const kTeamUsage =
    "usage: scripted_team [--host H] [--port P] [--team NAME] [--side l|r] [--quiet-seconds S]\n"
    "  Plays a whole team of eleven (a goalie and ten players) on a soccer server speaking\n"
    "  protocol version 19, with full state on for its side, answering each (think) of a\n"
    "  synchronous server. Ends with the match (time over, or S seconds without a message from\n"
    "  the server, 10 by default) and exits 0; exits 1 when it cannot connect.\n"
    "  --host H   the server's host (127.0.0.1)     --port P  the players' port (6000)\n"
    "  --team N   the team name (Scripted)          --side    the side expected (a warning if not)\n";

namespace {

// Digits only, so no sign or spaces are accepted. At most nine digits means atoi cannot overflow
// an int before the range check.
bool readInt(const std::string& text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const int v = std::atoi(text.c_str());
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// The name is spliced into the init message, so only letters, digits, "_" and "-" are allowed,
// none of which can end the atom or the list.
bool validTeamName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

TeamOptionsResult readTeamOptions(const std::vector<std::string>& args) {
  TeamOptionsResult r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help takes no value and does not stop parsing.
    if (a == "--help" || a == "-h") {
      r.options.help = true;
      continue;
    }
    // Every other word needs a value after it: a lone "--team" reports that it needs a value, and
    // a lone "foo" is an unknown argument.
    if (i + 1 >= args.size()) {
      r.error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
      return r;
    }
    const std::string& v = args[++i];
    if (a == "--host") {
      if (v.empty()) r.error = "--host needs a host name or address";
      r.options.host = v;
    } else if (a == "--port") {
      if (!readInt(v, 1, 65535, r.options.port)) r.error = "--port needs a port from 1 to 65535";
    } else if (a == "--team") {
      if (!validTeamName(v))
        r.error = "--team needs 1 to 32 letters, digits, '_' or '-'";
      r.options.teamName = v;
    } else if (a == "--side") {
      if (v != "l" && v != "r") r.error = "--side needs l or r";
      // The side is kept as its first character, or 0 for an empty value, and run compares it with
      // the side the server gave.
      r.options.side = v.empty() ? 0 : v[0];
    } else if (a == "--quiet-seconds") {
      if (!readInt(v, 1, 3600, r.options.quietSeconds))
        r.error = "--quiet-seconds needs a whole number from 1 to 3600";
    } else {
      r.error = "unknown argument " + a;
    }
    // The first refused value returns at once, so "--port 70000 --team X" reports only the port.
    if (!r.error.empty()) return r;
  }
  return r;
}

}  // namespace team
