/*
 * Turns season TOML text into a SeasonSpec, or into the first fault and its line. readSeasonText
 * parses with toml++, then readSeason checks the top-level names and reads the tables in a fixed
 * order: server, team, A and B, opponent, the command check, then pairs, test and engine. Each
 * table goes through a TableReader that records the keys it took; refuseUnknown then faults on any
 * key left over. A key that is absent leaves the SeasonSpec field at its default. Faults are
 * thrown as Fault and caught in one place, readSeasonText, which turns them into a
 * SeasonFileResult.
 */
#include "season/SeasonFile.h"

#include <toml++/toml.h>

#include <cmath>
#include <initializer_list>
#include <set>

#include "season/CommandTemplate.h"

namespace {

// A fault found while reading: its line and reason.
struct Fault {
  // 0 when no line applies, as in the missing [A] or [B] fault, which errorText then prints
  // without a line.
  int iLine;
  std::string strReason;
};

// toml++ source lines start at 1.
int lineOf(const toml::node& node) {
  return static_cast<int>(node.source().begin.line);
}

// The keys of one table, each taken at most once; what is left over is unknown.
class TableReader {
 public:
  // Keeps a reference to the table, so the table must outlive the reader. tableOf only returns
  // tables inside root or its static empty table.
  TableReader(const toml::table& table, std::string name) : mTable(table), mName(std::move(name)) {}

  // The key is marked before the lookup, and taking a key twice is harmless because the set
  // ignores duplicates, as when readTeamName takes "name" before text does.
  const toml::node* take(const std::string& key) {
    mTaken.insert(key);
    return mTable.get(key);
  }
  // Any key in the table that no take call named throws, with that key's own line.
  void refuseUnknown() const {
    for (const auto& [key, node] : mTable)
      if (mTaken.count(std::string(key.str())) == 0)
        throw Fault{lineOf(node), "unknown key " + std::string(key.str()) + " in [" + mName + "]"};
  }
  int line() const { return lineOf(mTable); }
  // The line of the first of the keys the table holds, else the table's own line.
  int lineOfFirst(std::initializer_list<const char*> keys) const {
    for (const char* key : keys)
      if (const toml::node* node = mTable.get(key)) return lineOf(*node);
    return line();
  }
  const std::string& name() const { return mName; }

  // An absent key leaves *target unchanged, so the caller's default stays.
  void text(const std::string& key, std::string* target) {
    if (const toml::node* node = take(key)) {
      if (!node->is_string()) throw Fault{lineOf(*node), where(key) + " must be a text in quotes"};
      *target = node->as_string()->get();
    }
  }
  // The bounds are inclusive. For example, tries = 0 against 1 to 20 gives "pairs.tries must be
  // from 1 to 20".
  void whole(const std::string& key, long lo, long hi, long* target) {
    if (const toml::node* node = take(key)) {
      if (!node->is_integer()) throw Fault{lineOf(*node), where(key) + " must be a whole number"};
      const long value = static_cast<long>(node->as_integer()->get());
      if (value < lo || value > hi)
        throw Fault{lineOf(*node), where(key) + " must be from " + std::to_string(lo) + " to " +
                                       std::to_string(hi)};
      *target = value;
    }
  }
  void whole(const std::string& key, long lo, long hi, int* target) {
    // The int overload starts from the current value, so an absent key leaves the default as it
    // was.
    long value = *target;
    whole(key, lo, hi, &value);
    *target = static_cast<int>(value);
  }
  // A number (whole or not) strictly inside (lo, hi) when `bOpen`, else within [lo, hi].
  void real(const std::string& key, double lo, double hi, bool bOpen, double* target) {
    if (const toml::node* node = take(key)) {
      if (!node->is_number()) throw Fault{lineOf(*node), where(key) + " must be a number"};
      // value<double> also takes an integer, so both 5 and 5.0 are accepted.
      const double value = node->value<double>().value_or(0);
      const bool inside = bOpen ? value > lo && value < hi : value >= lo && value <= hi;
      // isfinite refuses the inf and nan that TOML allows. For example, alpha = 0.5 against the
      // open range (0, 0.5) gives "test.alpha must be between 0 and 0.5, both excluded".
      if (!std::isfinite(value) || !inside)
        throw Fault{lineOf(*node), where(key) + " must be " + (bOpen ? "between " : "from ") +
                                       trim(lo) + (bOpen ? " and " : " to ") + trim(hi) +
                                       (bOpen ? ", both excluded" : "")};
      *target = value;
    }
  }
  // A list of words, each a sound template; whether the key was there.
  bool words(const std::string& key, std::vector<std::string>* target) {
    const toml::node* node = take(key);
    if (node == nullptr) return false;
    const toml::array* array = node->as_array();
    if (array == nullptr)
      throw Fault{lineOf(*node),
                  where(key) + " must be a list of words in quotes, [\"-x\", \"1\"]"};
    // A list that is given replaces the whole target, defaults included, and each word must pass
    // templateFault.
    target->clear();
    for (const toml::node& word : *array) {
      if (!word.is_string())
        throw Fault{lineOf(word), where(key) + ": every word must be a text in quotes"};
      const std::string& text = word.as_string()->get();
      const std::string fault = templateFault(text);
      if (!fault.empty()) throw Fault{lineOf(word), where(key) + ": " + fault};
      target->push_back(text);
    }
    return true;
  }
  std::string where(const std::string& key) const { return mName + "." + key; }

 private:
  // Drops the zeros std::to_string pads with: 0.5 gives "0.500000", then "0.5"; 60 gives
  // "60.000000", then "60.", then "60".
  static std::string trim(double value) {
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  const toml::table& mTable;
  std::string mName;
  std::set<std::string> mTaken;
};

// The only names allowed at the top level; readSeason faults on any other.
const std::set<std::string> kTables = {"server",   "team",  "A",    "B",
                                       "opponent", "pairs", "test", "engine"};

// The named table, or an empty one when the file has none.
const toml::table& tableOf(const toml::table& root, const std::string& name) {
  // A static empty table, so a missing table reads as all defaults and the returned reference
  // stays valid.
  static const toml::table kEmpty;
  const toml::node* node = root.get(name);
  if (node == nullptr) return kEmpty;
  if (!node->is_table()) throw Fault{lineOf(*node), name + " must be a table: [" + name + "]"};
  return *node->as_table();
}

void readTeamName(TableReader& table, std::string* target) {
  // The node is fetched first only to have its line for the fault; an absent name leaves *target
  // as it was, and that value is checked as well.
  const toml::node* node = table.take("name");
  table.text("name", target);
  if (!isTeamName(*target))
    throw Fault{node != nullptr ? lineOf(*node) : table.line(),
                table.where("name") + " must be 1 to 15 letters, digits, '-' or '_'"};
}

bool isLoginWord(const std::string& login) {
  // A leading '-' is refused so the login cannot begin like a command-line option.
  if (login.empty() || login[0] == '-') return false;
  for (char c : login) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == '@';
    if (!ok) return false;
  }
  return true;
}

// GNU parallel hands an ssh login line to a shell, so a path there is limited to characters
// no shell treats specially.
bool isPlainPath(const std::string& path) {
  if (path.empty() || path[0] == '-') return false;
  for (char c : path) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == '/' || c == '+' || c == ',';
    if (!ok) return false;
  }
  return true;
}

void readServer(TableReader table, SeasonSpec* spec) {
  const toml::node* program = table.take("program");
  table.text("program", &spec->strServerProgram);
  const std::string fault = templateFault(spec->strServerProgram);
  // The program must be non-empty and a sound template. Only the exact text "fieldsim" selects the
  // simulator; any other program is a real server.
  if (spec->strServerProgram.empty() || !fault.empty())
    throw Fault{program != nullptr ? lineOf(*program) : table.line(),
                "server.program: " + (fault.empty() ? std::string("must not be empty") : fault)};
  spec->server =
      spec->strServerProgram == "fieldsim" ? ServerKind::kFieldsim : ServerKind::kRealServer;
  table.words("args", &spec->serverArgs);
  table.refuseUnknown();
}

void readConfiguration(TableReader table, TeamConfiguration* configuration) {
  table.words("coach", &configuration->coachArgs);
  // A command here replaces the team.command that readSeason copied into this configuration
  // beforehand.
  table.words("command", &configuration->teamCommand);
  table.refuseUnknown();
}

void readPairs(TableReader table, SeasonSpec* spec) {
  table.whole("max", 1, 1000000, &spec->iMaxPairs);
  table.whole("batch", 1, 100000, &spec->iBatchPairs);
  table.whole("seed", 0, 1000000000, &spec->lSeed);
  table.whole("tries", 1, 20, &spec->iTries);
  table.whole("match_timeout", 1, 86400, &spec->iMatchTimeoutS);
  table.real("team_start_wait", 0, 60, false, &spec->dTeamStartWaitS);
  table.whole("check_tolerance", 0, 100000, &spec->iCheckTolerance);
  // compress_logs must be a TOML boolean; 1 or "true" are refused.
  if (const toml::node* node = table.take("compress_logs")) {
    if (!node->is_boolean())
      throw Fault{lineOf(*node), "pairs.compress_logs must be true or false"};
    spec->bCompressLogs = node->as_boolean()->get();
  }
  table.refuseUnknown();
}

void readTest(TableReader table, SeasonSpec* spec) {
  table.real("elo0", -1000, 1000, false, &spec->dElo0);
  table.real("elo1", -1000, 1000, false, &spec->dElo1);
  table.real("alpha", 0, 0.5, true, &spec->dAlpha);
  table.real("beta", 0, 0.5, true, &spec->dBeta);
  // The line named is elo1's, else elo0's when only it is given against the default elo1.
  if (spec->dElo1 <= spec->dElo0)
    throw Fault{table.lineOfFirst({"elo1", "elo0"}), "test.elo1 must be above test.elo0"};
  table.refuseUnknown();
}

void readHosts(const toml::node& node, SeasonSpec* spec) {
  // An empty list is refused as well as a value that is not a list.
  const toml::array* array = node.as_array();
  if (array == nullptr || array->empty())
    throw Fault{lineOf(node), "engine.hosts must be a list of { login = \"host\" } entries"};
  for (const toml::node& entry : *array) {
    if (!entry.is_table())
      throw Fault{lineOf(entry), "engine.hosts: every entry must be { login = \"host\", ... }"};
    // Each entry gets its own reader, so an unknown key in an entry is reported under
    // [engine.hosts]; hosts are kept in file order.
    TableReader host(*entry.as_table(), "engine.hosts");
    SshHost parsed;
    const toml::node* login = host.take("login");
    host.text("login", &parsed.strLogin);
    if (!isLoginWord(parsed.strLogin))
      throw Fault{login != nullptr ? lineOf(*login) : lineOf(entry),
                  "engine.hosts.login must be a host or user@host (letters, digits, . - _ @)"};
    // port and jobs keep SshHost's defaults when an entry leaves them out.
    host.whole("port", 1, 65535, &parsed.iPort);
    host.whole("jobs", 1, 1000, &parsed.iJobs);
    host.refuseUnknown();
    spec->hosts.push_back(parsed);
  }
}

void readEngine(TableReader table, SeasonSpec* spec) {
  // An absent kind means "local".
  std::string kind = "local";
  const toml::node* kindNode = table.take("kind");
  table.text("kind", &kind);
  if (kind == "local") {
    spec->engine = EngineKind::kLocal;
  } else if (kind == "ssh") {
    spec->engine = EngineKind::kSsh;
  } else if (kind == "slurm") {
    spec->engine = EngineKind::kSlurm;
  } else {
    throw Fault{kindNode != nullptr ? lineOf(*kindNode) : table.line(),
                "engine.kind must be \"local\", \"ssh\" or \"slurm\", not \"" + kind + "\""};
  }
  table.whole("jobs", 1, 1000, &spec->iJobs);
  // hosts are read for any kind, but only "ssh" requires them.
  if (const toml::node* hosts = table.take("hosts")) readHosts(*hosts, spec);
  const toml::node* config = table.take("ssh_config");
  table.text("ssh_config", &spec->strSshConfig);
  // ssh_config is checked only when it is given.
  if (config != nullptr && !isPlainPath(spec->strSshConfig))
    throw Fault{lineOf(*config),
                "engine.ssh_config must be a path of letters, digits and . - _ / + ,"};
  table.words("sbatch", &spec->sbatchArgs);
  // This check comes after hosts are read, so hosts written after kind still count.
  if (spec->engine == EngineKind::kSsh && spec->hosts.empty())
    throw Fault{table.line(), "engine.kind \"ssh\" needs engine.hosts"};
  table.refuseUnknown();
}

// What the server's kind asks of the commands: a real server needs every team's start
// command, the bundled simulator plays the teams itself and takes none.
void checkCommands(const toml::table& root, SeasonSpec* spec) {
  // The raw tables are looked up again only to find lines for faults. Because A's and B's commands
  // start as copies of team.command, a team.command alone satisfies both.
  const bool real = spec->server == ServerKind::kRealServer;
  for (TeamConfiguration* configuration : {&spec->a, &spec->b}) {
    const char* name = configuration == &spec->a ? "A" : "B";
    const toml::table& table = tableOf(root, name);
    const toml::node* command = table.get("command");
    if (!real && command != nullptr)
      throw Fault{lineOf(*command),
                  std::string(name) + ".command: the bundled simulator plays the teams itself"};
    if (real && configuration->teamCommand.empty())
      throw Fault{command != nullptr ? lineOf(*command) : lineOf(tableOf(root, "team")),
                  std::string("a real server needs the start command of the team under test "
                              "(team.command or ") +
                      name + ".command)"};
  }
  const toml::node* opponent = tableOf(root, "opponent").get("command");
  if (!real && opponent != nullptr)
    throw Fault{lineOf(*opponent),
                "opponent.command: the bundled simulator plays the teams itself"};
  if (real && spec->opponentCommand.empty())
    throw Fault{opponent != nullptr ? lineOf(*opponent) : lineOf(tableOf(root, "opponent")),
                "a real server needs opponent.command"};
}

SeasonSpec readSeason(const toml::table& root) {
  // Top-level names are checked before any table is read, so a misspelt table name is the first
  // fault reported.
  for (const auto& [key, node] : root)
    if (kTables.count(std::string(key.str())) == 0)
      throw Fault{lineOf(node), "unknown table or key " + std::string(key.str())};
  SeasonSpec spec;
  readServer(TableReader(tableOf(root, "server"), "server"), &spec);

  TableReader team(tableOf(root, "team"), "team");
  readTeamName(team, &spec.strTeamName);
  team.text("coach", &spec.strCoachProgram);
  if (spec.strCoachProgram.empty() || !templateFault(spec.strCoachProgram).empty())
    throw Fault{team.line(), "team.coach: " + templateFault(spec.strCoachProgram) +
                                 (spec.strCoachProgram.empty() ? "must not be empty" : "")};
  std::vector<std::string> teamCommand;
  team.words("command", &teamCommand);
  team.refuseUnknown();
  // team.command is copied into both configurations before [A] and [B] are read, so their own
  // command overrides it.
  spec.a.teamCommand = spec.b.teamCommand = teamCommand;
  readConfiguration(TableReader(tableOf(root, "A"), "A"), &spec.a);
  readConfiguration(TableReader(tableOf(root, "B"), "B"), &spec.b);
  // This runs after A and B are read, so a fault inside a table that is present is reported before
  // this one.
  if (root.get("A") == nullptr || root.get("B") == nullptr)
    throw Fault{0, "the season needs both configurations, [A] and [B]"};

  TableReader opponent(tableOf(root, "opponent"), "opponent");
  readTeamName(opponent, &spec.strOpponentName);
  opponent.words("command", &spec.opponentCommand);
  opponent.refuseUnknown();
  // Both names have already passed isTeamName when they are compared.
  if (spec.strOpponentName == spec.strTeamName)
    throw Fault{opponent.line(), "opponent.name must differ from team.name"};
  checkCommands(root, &spec);

  readPairs(TableReader(tableOf(root, "pairs"), "pairs"), &spec);
  readTest(TableReader(tableOf(root, "test"), "test"), &spec);
  readEngine(TableReader(tableOf(root, "engine"), "engine"), &spec);
  return spec;
}

}  // namespace

std::string SeasonFileResult::errorText() const {
  return iLine > 0 ? "line " + std::to_string(iLine) + ": " + strReason : strReason;
}

bool isTeamName(std::string_view name) {
  // For example, "Team_1" passes, while a 16-character name or one with a space fails.
  if (name.empty() || name.size() > 15) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

SeasonFileResult readSeasonText(std::string_view text) {
  SeasonFileResult result;
  try {
    const toml::table root = toml::parse(text);
    // season is set only when readSeason returns, so ok() is false after either kind of fault.
    result.season = readSeason(root);
  } catch (const toml::parse_error& error) {
    // toml++ syntax errors carry their own source line, reported the same way as a Fault's.
    result.iLine = static_cast<int>(error.source().begin.line);
    result.strReason = std::string(error.description());
  } catch (const Fault& fault) {
    result.iLine = fault.iLine;
    result.strReason = fault.strReason;
  }
  return result;
}
