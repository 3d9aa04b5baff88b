#pragma once
// The simulator's side of the soccer server protocol, without sockets: texts in, texts out.
// The network layer hands every datagram to one of the two entry points and sends what
// collects in the outbox.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Engine.h"
#include "GameLogWriter.h"
#include "SExpr.h"
#include "SimConfig.h"

namespace fieldsim {

enum class Role { Trainer, OnlineCoach };

struct Outgoing {
  int client;        // the client's id
  std::string text;  // without the terminating zero byte
};

class Protocol {
 public:
  explicit Protocol(const SimConfig& cfg);

  Engine& engine() { return engine_; }
  const Engine& engine() const { return engine_; }

  // A datagram on a well-known port from a sender that is not a client there yet. Returns the
  // new client's id when it was an acceptable init (its replies are in the outbox), else -1
  // with the error reply in `initPortReply` (to be sent from the well-known port).
  int onInitPort(Role port, std::string_view text, std::string& initPortReply);
  // The answer to anything a known client sends to a well-known port.
  static std::string onlyInitAllowed() { return "(error only_init_allowed_on_init_port)"; }
  // A datagram from a client on its own port.
  void onClientMessage(int client, std::string_view text);

  // One simulator step: the engine's step, then referee messages, the global view to every
  // client whose eye is on and, in synchronous mode, (think) to each of them.
  void step();
  // True while a client that got (think) this cycle has not answered (done).
  bool waitingForDone() const;
  // True when a client's eye is on, so that a synchronous step waits for it.
  bool anyEyeOn() const;
  bool finished() const { return engine_.finished(); }

  std::vector<Outgoing>& outbox() { return outbox_; }
  int clientCount() const { return static_cast<int>(clients_.size()); }
  // False once the client (an online coach; a trainer's bye is refused) said (bye).
  bool isConnected(int client) const {
    return client >= 0 && client < clientCount() &&
           clients_[static_cast<std::size_t>(client)].connected;
  }

  // Where the per-cycle log lines go (null: no log).
  void setLog(std::FILE* f) { log_ = f; }
  // Where the game log's lines of each step go (null: none).
  void setGameLog(GameLogWriter* w) { gameLog_ = w; }

 private:
  struct Client {
    Role role = Role::Trainer;
    Side side = Side::Left;
    bool connected = true;
    bool eye = false;
    bool ear = false;
    bool awaitingDone = false;
  };

  void send(int client, std::string text) { outbox_.push_back({client, std::move(text)}); }
  void sendParameters(int client);
  void announce(const std::vector<std::string>& words);
  bool teamSide(const std::string& name, Side& out) const;

  void handleCommon(int id, Client& c, const SNode& cmd, bool& handled);
  void handleCoach(int id, Client& c, const SNode& cmd);
  void handleTrainer(int id, Client& c, const SNode& cmd);

  void coachChangePlayerType(int id, Client& c, const SNode& cmd);
  void trainerChangePlayerType(int id, const SNode& cmd);
  void trainerMove(int id, const SNode& cmd);
  void trainerChangeMode(int id, const SNode& cmd);
  void notifyTypeChange(Side side, int unum, int type, int except);

  SimConfig cfg_;
  Engine engine_;
  std::vector<Client> clients_;
  std::vector<Outgoing> outbox_;
  int subsUsed_[2] = {0, 0};
  int refusedCoachInits_ = 0;  // online coach inits refused so far (--refuse-coach-inits)
  std::FILE* log_ = nullptr;
  GameLogWriter* gameLog_ = nullptr;
};

}  // namespace fieldsim
