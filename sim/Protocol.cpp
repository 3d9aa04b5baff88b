/*
 * Serves the trainer and online coach protocol on top of the match engine. onInitPort accepts an
 * init and registers a client; onClientMessage parses each later datagram and dispatches it; step
 * advances the engine and pushes referee words, logs and global see messages out. Clients are kept
 * in clients_ and indexed by the id onInitPort returns; entries are never removed, only marked
 * disconnected, so ids stay valid. Every reply goes through send, and referee words raised by a
 * command or a tick are broadcast by announce straight after.
 */
#include "Protocol.h"

#include <algorithm>

#include "ParamMessages.h"
#include "Pitch.h"

namespace fieldsim {

namespace {

const char* const kIllegalForm = "(error illegal_command_form)";
const char* const kUnknownCommand = "(error unknown_command)";

// A team name as a client writes it: a bare word or a quoted string.
bool nameOf(const SNode& n, std::string& out) {
  // Anything but a word or a quoted string is refused, and so is an empty name.
  if (n.kind != SNode::Word && n.kind != SNode::Quoted) return false;
  out = n.text;
  return !out.empty();
}

// `(version V)` with a number V.
bool isVersion(const SNode& n) {
  double v;
  // Only the form is checked; the version number itself is not kept.
  return n.isList() && n.items.size() == 2 && n.head() == "version" && toDouble(n.items[1], v);
}

// `on` or `off` as the only argument.
bool onOff(const SNode& cmd, bool& on) {
  if (cmd.items.size() != 2) return false;
  if (cmd.items[1].isWord("on"))
    on = true;
  else if (cmd.items[1].isWord("off"))
    on = false;
  else
    return false;
  return true;
}

// A command that takes no arguments, such as `(start)`.
bool bare(const SNode& cmd) {
  return cmd.items.size() == 1;
}

double clampTo(double v, double limit) {
  return std::clamp(v, -limit, limit);
}

}  // namespace

Protocol::Protocol(const SimConfig& cfg) : cfg_(cfg), engine_(cfg) {}

bool Protocol::teamSide(const std::string& name, Side& out) const {
  if (name == cfg_.leftName)
    out = Side::Left;
  else if (name == cfg_.rightName)
    out = Side::Right;
  else
    return false;
  return true;
}

// Returns the new client id, or -1 with the error text put in initPortReply and nothing
// registered. The refusal switches are tested before the rest of the form, so a malformed coach
// init still uses up one of the configured refusals.
int Protocol::onInitPort(Role port, std::string_view text, std::string& initPortReply) {
  SNode cmd;
  if (!readSExpr(text, cmd) || cmd.head().empty()) {
    initPortReply = kIllegalForm;
    return -1;
  }
  if (cmd.head() != "init") {
    initPortReply = onlyInitAllowed();
    return -1;
  }
  // The refusals a real server gives a trainer without coach mode, and an online coach whose
  // team has no player yet.
  if (port == Role::Trainer && cfg_.refuseTrainer) {
    initPortReply = "(error connected_offline_coach_without_coach_mode)";
    return -1;
  }
  if (port == Role::OnlineCoach && refusedCoachInits_ < cfg_.refuseCoachInits) {
    ++refusedCoachInits_;
    initPortReply = "(error no_such_team)";
    return -1;
  }
  Client c;
  c.role = port;
  // Index where the optional (version V) may stand: (init [(version V)]) for the trainer, (init
  // TEAM [(version V)]) for a coach. Nothing may follow it.
  std::size_t next = 1;
  if (port == Role::OnlineCoach) {
    std::string team;
    if (cmd.items.size() < 2 || !nameOf(cmd.items[1], team)) {
      initPortReply = kIllegalForm;
      return -1;
    }
    if (!teamSide(team, c.side)) {
      initPortReply = "(error no_such_team)";
      return -1;
    }
    next = 2;
  }
  if (cmd.items.size() > next + 1 ||
      (cmd.items.size() == next + 1 && !isVersion(cmd.items[next]))) {
    initPortReply = kIllegalForm;
    return -1;
  }
  // At most one connected trainer in all, and one connected online coach per side; a client that
  // has left no longer blocks a new one.
  for (const Client& other : clients_) {
    if (other.connected && other.role == port && (port == Role::Trainer || other.side == c.side)) {
      initPortReply = "(error already_have_coach)";
      return -1;
    }
  }
  // The id is the position in clients_, which only grows, so a client that reconnects gets a new
  // id.
  clients_.push_back(c);
  int id = static_cast<int>(clients_.size()) - 1;
  if (port == Role::Trainer)
    send(id, "(init ok)");
  else
    send(id, std::string("(init ") + sideLetter(c.side) + " ok)");
  sendParameters(id);
  if (port == Role::OnlineCoach) {
    // A new coach learns the current non-default types: its own side's with the type number, the
    // other side's with only the uniform number.
    for (const Player& p : engine_.world().players) {
      if (p.type == 0) continue;
      std::string n = std::to_string(p.unum);
      send(id, p.side == c.side ? "(change_player_type " + n + " " + std::to_string(p.type) + ")"
                                : "(change_player_type " + n + ")");
    }
  }
  engine_.clientConnected();
  return id;
}

void Protocol::sendParameters(int client) {
  send(client, paramMessage("server_param", serverParams(cfg_)));
  send(client, paramMessage("player_param", playerParams(HeteroRanges{}, cfg_.seed)));
  for (const PlayerType& t : engine_.world().types) send(client, playerTypeMessage(t));
}

void Protocol::onClientMessage(int id, std::string_view text) {
  // Unknown ids and clients that have left are ignored without a reply.
  if (id < 0 || id >= clientCount()) return;
  Client& c = clients_[static_cast<std::size_t>(id)];
  if (!c.connected) return;
  SNode cmd;
  if (!readSExpr(text, cmd) || cmd.head().empty()) {
    send(id, kIllegalForm);
    return;
  }
  bool handled = false;
  handleCommon(id, c, cmd, handled);
  if (!handled) {
    if (c.role == Role::Trainer)
      handleTrainer(id, c, cmd);
    else
      handleCoach(id, c, cmd);
  }
  // Whatever referee words the engine gathered while handling the command go out now, stamped with
  // the current time, rather than at the next step.
  announce(engine_.takeRefereeWords());
}

void Protocol::handleCommon(int id, Client& c, const SNode& cmd, bool& handled) {
  const std::string_view head = cmd.head();
  // Starts true and is set back to false only in the last branch, so the role-specific handlers
  // see only the commands not listed here.
  handled = true;
  bool on = false;
  if (head == "eye") {
    // send returns nothing, so `return send(...)` just replies and leaves the function.
    if (!onOff(cmd, on)) return send(id, kIllegalForm);
    c.eye = on;
    // A client with its eye off gets no (think), so it must not be waited for in synch mode.
    if (!on) c.awaitingDone = false;
    send(id, on ? "(ok eye on)" : "(ok eye off)");
  } else if (head == "ear") {
    if (!onOff(cmd, on)) return send(id, kIllegalForm);
    c.ear = on;
    send(id, on ? "(ok ear on)" : "(ok ear off)");
  } else if (head == "done") {
    // Sends no reply; it only releases the synch wait that step sets.
    c.awaitingDone = false;
  } else if (head == "bye" && c.role == Role::OnlineCoach) {
    // The server removes an online coach that says bye; a trainer's bye is an unknown command
    // to it, and the trainer stays.
    c.connected = false;
    c.awaitingDone = false;
  } else if (head == "team_names") {
    if (!bare(cmd)) return send(id, kIllegalForm);
    send(id, "(ok team_names (team l " + cfg_.leftName + ") (team r " + cfg_.rightName + "))");
  } else {
    handled = false;
  }
}

void Protocol::handleCoach(int id, Client& c, const SNode& cmd) {
  if (cmd.head() == "change_player_type")
    coachChangePlayerType(id, c, cmd);
  else
    send(id, kUnknownCommand);
}

void Protocol::handleTrainer(int id, Client&, const SNode& cmd) {
  const std::string_view head = cmd.head();
  if (head == "move") {
    trainerMove(id, cmd);
  } else if (head == "change_mode") {
    trainerChangeMode(id, cmd);
  } else if (head == "change_player_type") {
    trainerChangePlayerType(id, cmd);
  } else if (head == "recover") {
    if (!bare(cmd)) return send(id, kIllegalForm);
    send(id, "(ok recover)");
  } else if (head == "check_ball") {
    if (!bare(cmd)) return send(id, kIllegalForm);
    send(id, "(ok check_ball " + std::to_string(engine_.time()) + " " + engine_.ballStatus() + ")");
  } else if (head == "start") {
    if (!bare(cmd)) return send(id, kIllegalForm);
    engine_.start();
    send(id, "(ok start)");
  } else {
    send(id, kUnknownCommand);
  }
}

void Protocol::coachChangePlayerType(int id, Client& c, const SNode& cmd) {
  int unum = 0, type = 0;
  if (cmd.items.size() != 3 || !toInt(cmd.items[1], unum) || !toInt(cmd.items[2], type))
    return send(id, kIllegalForm);
  if (unum < 1 || unum > kTeamSize) return send(id, "(warning no_such_player)");
  if (type < 0 || type >= kPlayerTypes) return send(id, "(error out_of_range_player_type)");
  // The checks run in this order, so a change during play-on is refused before the substitution
  // count or the type rule is looked at.
  if (engine_.mode() == PlayMode::PlayOn) return send(id, "(warning cannot_sub_while_playon)");
  // Before kick-off, changes are free and not counted. After it, each side has kSubsMax of them,
  // counted in subsUsed_ with index 0 for left and 1 for right.
  int& used = subsUsed_[c.side == Side::Left ? 0 : 1];
  if (engine_.kickedOff() && used >= kSubsMax) return send(id, "(warning no_subs_left)");
  if (type != 0) {
    // A non-default type may be held by only one player per team. The player being changed is
    // skipped, so asking again for its current type passes.
    for (const Player& p : engine_.world().players) {
      if (p.side == c.side && p.unum != unum && p.type == type)
        return send(id, "(warning no_left_of_that_type)");
    }
  }
  engine_.setPlayerType(c.side, unum, type);
  if (engine_.kickedOff()) ++used;
  std::string pair = std::to_string(unum) + " " + std::to_string(type);
  // The coach gets the change notice and then the ok; notifyTypeChange skips this coach, so it
  // gets no second notice.
  send(id, "(change_player_type " + pair + ")");
  send(id, "(ok change_player_type " + pair + ")");
  notifyTypeChange(c.side, unum, type, id);
}

// Unlike the coach path, no play-on, substitution or type-uniqueness check applies, and no
// substitution is counted.
void Protocol::trainerChangePlayerType(int id, const SNode& cmd) {
  std::string team;
  int unum = 0, type = 0;
  if (cmd.items.size() != 4 || !nameOf(cmd.items[1], team) || !toInt(cmd.items[2], unum) ||
      !toInt(cmd.items[3], type))
    return send(id, kIllegalForm);
  Side side;
  if (!teamSide(team, side)) return send(id, "(error no_such_team)");
  if (unum < 1 || unum > kTeamSize) return send(id, "(warning no_such_player)");
  if (type < 0 || type >= kPlayerTypes) return send(id, "(error out_of_range_player_type)");
  engine_.setPlayerType(side, unum, type);
  send(id, "(ok change_player_type " + team + " " + std::to_string(unum) + " " +
               std::to_string(type) + ")");
  notifyTypeChange(side, unum, type, id);
}

void Protocol::notifyTypeChange(Side side, int unum, int type, int except) {
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    const Client& o = clients_[i];
    // Only online coaches are told, never the trainer and never the sender; the other side learns
    // only that the uniform number changed.
    if (static_cast<int>(i) == except || !o.connected || o.role != Role::OnlineCoach) continue;
    if (o.side == side)
      send(static_cast<int>(i),
           "(change_player_type " + std::to_string(unum) + " " + std::to_string(type) + ")");
    else
      send(static_cast<int>(i), "(change_player_type " + std::to_string(unum) + ")");
  }
}

void Protocol::trainerMove(int id, const SNode& cmd) {
  // (move (ball) X Y [[DIR] VX VY]) or (move (player TEAM U) X Y [ANG [VX VY]]), optionally
  // followed by one bracketed group, which is ignored.
  if (cmd.items.size() < 4 || !cmd.items[1].isList()) return send(id, kIllegalForm);
  std::vector<double> nums;
  std::size_t i = 2;
  // Numbers are read up to the first bracketed item. That item, if present, must be the last one,
  // so any number after it is refused.
  for (; i < cmd.items.size() && cmd.items[i].kind != SNode::Bracket; ++i) {
    double v;
    if (!toDouble(cmd.items[i], v)) return send(id, kIllegalForm);
    nums.push_back(v);
  }
  if (i < cmd.items.size() && i + 1 != cmd.items.size()) return send(id, kIllegalForm);
  if (nums.size() < 2) return send(id, kIllegalForm);
  // Positions are clamped to ±60 by ±45, so (move (ball) 100 -50) puts the ball at (60, -45) and
  // still answers ok.
  const Vec pos{clampTo(nums[0], kMoveLimitX), clampTo(nums[1], kMoveLimitY)};

  const SNode& obj = cmd.items[1];
  if (obj.head() == "ball" || obj.head() == "b") {
    // The real server's form with a velocity is X Y DIR VX VY (the direction is a ball's
    // nothing); X Y VX VY is kept as this simulator took it before.
    if (obj.items.size() != 1 || (nums.size() != 2 && nums.size() != 4 && nums.size() != 5))
      return send(id, kIllegalForm);
    // Four numbers are read as X Y VX VY, five as X Y DIR VX VY with DIR dropped; two mean a ball
    // at rest.
    Vec vel = nums.size() == 4   ? Vec{nums[2], nums[3]}
              : nums.size() == 5 ? Vec{nums[3], nums[4]}
                                 : Vec{};
    engine_.moveBall(pos, vel.length() > kMoveSpeedLimit ? vel.withLength(kMoveSpeedLimit) : vel);
  } else if (obj.head() == "player" || obj.head() == "p") {
    std::string team;
    int unum = 0;
    Side side;
    if (obj.items.size() != 3 || !nameOf(obj.items[1], team) || !toInt(obj.items[2], unum) ||
        !teamSide(team, side) || unum < 1 || unum > kTeamSize)
      return send(id, kIllegalForm);
    // Two numbers move the player only, three add a body angle, and five add a velocity; four are
    // refused.
    if (nums.size() != 2 && nums.size() != 3 && nums.size() != 5) return send(id, kIllegalForm);
    std::optional<double> body;
    if (nums.size() >= 3) body = nums[2];
    Vec vel = nums.size() == 5 ? Vec{nums[3], nums[4]} : Vec{};
    engine_.movePlayer(side, unum, pos, body,
                       vel.length() > kMoveSpeedLimit ? vel.withLength(kMoveSpeedLimit) : vel);
  } else {
    return send(id, kIllegalForm);
  }
  send(id, "(ok move)");
}

void Protocol::trainerChangeMode(int id, const SNode& cmd) {
  // The mode must be a bare word. Every word playModeFromWord knows is accepted, including the
  // goal and penalty modes.
  if (cmd.items.size() != 2 || !cmd.items[1].isWord()) return send(id, kIllegalForm);
  PlayMode m;
  if (!playModeFromWord(cmd.items[1].text, m)) return send(id, "(error illegal_mode)");
  engine_.changeMode(m);
  send(id, "(ok change_mode)");
}

void Protocol::announce(const std::vector<std::string>& words) {
  const std::string t = std::to_string(engine_.time());
  for (const std::string& w : words) {
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      const Client& c = clients_[i];
      if (!c.connected) continue;
      // Online coaches always hear the referee, as (hear T referee W); a trainer hears it only
      // with ear on, as (hear referee T W).
      if (c.role == Role::OnlineCoach)
        send(static_cast<int>(i), "(hear " + t + " referee " + w + ")");
      else if (c.ear)
        send(static_cast<int>(i), "(hear referee " + t + " " + w + ")");
    }
  }
}

void Protocol::step() {
  // Once the engine reports finished, step does nothing, so no referee words, log lines or see
  // messages follow.
  if (engine_.finished()) return;
  bool advanced = engine_.tick();
  announce(engine_.takeRefereeWords());
  // The game log is written on every step call, but the text log only when tick reports true.
  if (gameLog_ != nullptr) gameLog_->writeStep(engine_);
  if (advanced && log_ != nullptr) {
    std::string line = engine_.logLine();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), log_);
  }
  // Skips building the see message when no client would receive it.
  if (!anyEyeOn()) return;
  const std::string see = engine_.seeGlobal();
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    Client& c = clients_[i];
    if (!c.connected || !c.eye) continue;
    send(static_cast<int>(i), see);
    // In synch mode each watching client gets (think) after its see. It is then waited for until
    // it sends (done), turns its eye off or, for a coach, says bye.
    if (cfg_.synch) {
      send(static_cast<int>(i), "(think)");
      c.awaitingDone = true;
    }
  }
}

bool Protocol::waitingForDone() const {
  // Clients that have left are never waited for.
  return std::any_of(clients_.begin(), clients_.end(),
                     [](const Client& c) { return c.connected && c.awaitingDone; });
}

bool Protocol::anyEyeOn() const {
  return std::any_of(clients_.begin(), clients_.end(),
                     [](const Client& c) { return c.connected && c.eye; });
}

}  // namespace fieldsim
