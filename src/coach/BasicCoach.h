#pragma once

#include <atomic>
#include <iosfwd>
#include <string>

#include "coach/ConsoleWake.h"
#include "lab/ExperimentReader.h"
#include "lab/LabFileOutputPolicy.h"
#include "lab/LabInformation.h"
#include "lab/LaboratorioManager.h"
#include "lineup/AGTecnico.h"
#include "stats/AnalisadorEstatistico.h"

class ActHandler;
class ProvenanceLog;
class ServerSettings;
class WorldModel;

// The coach: introduces itself to the server, then runs one loop for the whole match. As the
// online coach it chooses the heterogeneous types of players 2 to 11 once, at cycle 0, and
// sends the substitutions; as the trainer it steps the laboratory's experiments once per pass
// and keeps their progress on disk; when the last experiment of its series ends, it ends the
// match (change_mode time_over) and shuts down. In both roles it counts the match statistics and
// writes them when the match ends.
//
// Threads: mainLoopNormal runs on the main thread and is the world model's one reader. The
// console (handleStdin, start modes 1 to 8) runs on a thread of its own and touches only
// bContLoop, its wake-up pipe and its own command sender (setConsoleSender). requestShutdown
// may be called from any thread (the signal watcher): it wakes both the loop and the console.
class BasicCoach {
 public:
  // Stores the pointers, copies labInfo, builds the members and sends the init message.
  BasicCoach(ActHandler* act, WorldModel* wm, ServerSettings* ss, double dVersion, bool isTrainer,
             LabInformation labInfo);
  virtual ~BasicCoach();
  BasicCoach(const BasicCoach&) = delete;
  BasicCoach& operator=(const BasicCoach&) = delete;

  // The main loop: one pass per new piece of information until the match ends (server silence,
  // time over, or the trainer's series ended; each writes the progress file and the
  // statistics), the console's quit command or a shutdown request.
  virtual void mainLoopNormal();

  // Whether the first result this run writes starts a new results file (the default appends).
  // A resumed series (saved progress not 0) always appends.
  void setNewResultsFile(bool bNew);

  // Sends the init message again (the constructor sent it first): a retry after the server
  // refused it.
  void sendInit();

  // Appends every experiment the reader holds to the laboratory, in the reader's order.
  void Load(ExperimentReader& reader);
  bool isTrainer() const { return mIsTreinador; }
  // With true the online coach keeps the server's default player type for every shirt: no
  // line-up search, no change_player_type (-d 1).
  void setDefaultPlayerTypes(bool bDefault) { mDefaultPlayerTypes = bDefault; }

  // Sends the change of player iPlayer to type iPlayerType and reports it on the error stream.
  void substitutePlayer(int iPlayer, int iPlayerType);

  // The console: reads lines from the standard input and carries them out until the quit
  // command, the end of the input, a shutdown request or bContLoop cleared elsewhere; then
  // clears bContLoop. It waits on its input and its wake-up pipe together, so a request ends
  // the wait at once.
  void handleStdin();
  // The same over any readable descriptor.
  void handleInput(int fd);
  // One console line in a buffer of kConsoleLineSize (4096) bytes, changed in place: m(ove),
  // q(uit) or a raw message.
  // Always true.
  bool executeStringCommand(char* strMsg);
  void showStringCommands(std::ostream& os);
  // Placeholder for an alternative main loop.
  void mainTeste();

  // The sender of the console's lines (the coach's own sender until set). Give the console a
  // sender of its own, over a copy of the server parameters, so that its pauses never read the
  // parameter set the main loop's refresh writes.
  void setConsoleSender(ActHandler* act) { mConsoleAct = act; }

  // Any thread: finish the current pass and shut down as at the end of the match; the console
  // stops reading.
  void requestShutdown();
  // After the loop or the console has returned, before the reception stops: the coach's last
  // word to the server, so that a synchronous server no longer waits for its (done). The online
  // coach says "(bye)" and the server removes it; a trainer turns its eye off, since the server
  // answers a trainer's (bye) with (error unknown_command) and keeps it. Sent once: the
  // trainer's loop says it already in its shutdown pass, before that pass's (done).
  void leaveServer();
  // Whether the loop should go on; the console's quit clears it.
  bool isRunning() const { return bContLoop; }
  // After the loop: whether the server never sent a global view before the time-out (nothing
  // was written then).
  bool wasServerSilent() const { return mServerSilent; }
  // Passes of the main loop so far.
  int getNrPasses() const { return mNrPasses; }

  // Where the provenance records of the statistics line and of the results blocks go
  // (nullptr: none). Not owned; set before the loop.
  void setProvenance(ProvenanceLog* provenance);

  AnalisadorEstatistico& getAnalisadorEstatistico() { return mAnalisadorEstatistico; }
  const LabInformation& getLabInformation() const { return mLabInfo; }

 private:
  // The end of the match: status line, progress file, statistics.
  void shutdown(bool bMatchSeen);
  // Clears bContLoop and wakes the console, whichever thread calls.
  void endLoop();
  void endMatchAfterSeries();
  void writeProgressFile();
  void chooseLineup();
  // The trainer kicks off a match that waits in before_kick_off after it has run (the server's
  // half time waits for a kick-off, and a sample being placed counts cycles): "(start)" once
  // per cycle at which the clock stood in that play mode. Never in any other play mode, so
  // never at time over.
  void kickOffStoppedClock();

  ActHandler* ACT;
  WorldModel* WM;
  ServerSettings* SS;
  LabInformation mLabInfo;
  LaboratorioManager<LabFileOutputPolicy> mLabManager;
  std::atomic<bool> bContLoop{true};
  AGTecnico ag;
  bool mIsTreinador;
  AnalisadorEstatistico mAnalisadorEstatistico;

  ActHandler* mConsoleAct;
  std::string mInitMessage;  // the init text, as the constructor built it
  std::atomic<bool> mShutdownRequested{false};
  bool mServerSilent = false;
  std::atomic<int> mNrPasses{0};
  int mCycleKickedOff = -1;  // the cycle of the last "(start)" sent
  ConsoleWake mConsoleWake;  // written by requestShutdown and endLoop, polled by the console
  bool mLeft = false;        // leaveServer has spoken
  bool mDefaultPlayerTypes = false;
};

// The console thread's entry; coach is the BasicCoach.
void* stdin_callback(void* coach);
