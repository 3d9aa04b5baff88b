#include "coach/BasicCoach.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "lab/ProgressFile.h"
#include "link/ActHandler.h"
#include "link/DatagramSize.h"
#include "runtime/Logger.h"
#include "runtime/Parse.h"
#include "runtime/ServerSettings.h"
#include "soccer/SoccerCommand.h"
#include "worldmodel/WorldModel.h"
#include "worldmodel/WorldStatePrint.h"

namespace {

// A console line, typed by hand: at most 4095 characters are taken at a time (a longer line
// goes in pieces), as the console always read them; a raw text sent from it thus stays well
// inside one datagram (kMaxDatagramSize).
constexpr int kConsoleLineSize = 4096;
constexpr int kEyeOnPauseMs = 1000;
// How often the console looks at bContLoop when it has no wake-up pipe (the system refused one).
constexpr int kConsolePollMs = 100;

void pauseMs(int iMs) {
  poll(nullptr, 0, iMs);
}

}  // namespace

BasicCoach::BasicCoach(ActHandler* act, WorldModel* wm, ServerSettings* ss, double dVersion,
                       bool isTrainer, LabInformation labInfo)
    : ACT(act),
      WM(wm),
      SS(ss),
      mLabInfo(labInfo),
      mLabManager(*wm, *act),
      mIsTreinador(isTrainer),
      mConsoleAct(act) {
  mLabManager.Filename(mLabInfo.OutputFilename());
  setNewResultsFile(false);

  char strMsg[kMaxDatagramSize];
  if (mIsTreinador) {
    std::cout << "Coach initialized as off-line coach (trainer)" << std::endl;
    std::snprintf(strMsg, sizeof(strMsg), "(init (version %f))", dVersion);
  } else {
    std::snprintf(strMsg, sizeof(strMsg), "(init %s (version %f))", WM->getView().getTeamName(),
                  dVersion);
  }
  mInitMessage = strMsg;
  sendInit();
}

void BasicCoach::sendInit() {
  ACT->sendMessage(mInitMessage.c_str());
}

BasicCoach::~BasicCoach() = default;

void BasicCoach::setNewResultsFile(bool bNew) {
  // A resumed series always appends, so that the results of the experiments finished before
  // the interruption stay in the file.
  mLabManager.CreateFile(bNew && mLabInfo.progress().empty());
}

void BasicCoach::setProvenance(ProvenanceLog* provenance) {
  mAnalisadorEstatistico.setProvenance(provenance);
  mLabManager.Provenance(provenance);
}

void BasicCoach::Load(ExperimentReader& reader) {
  mLabManager.Load(reader);
}

void BasicCoach::requestShutdown() {
  mShutdownRequested = true;
  WM->wakeReader();
  mConsoleWake.notify();
}

void BasicCoach::endLoop() {
  bContLoop = false;
  mConsoleWake.notify();
}

void BasicCoach::leaveServer() {
  if (mLeft) return;
  mLeft = true;
  ACT->sendMessageDirect(mIsTreinador ? "(eye off)" : "(bye)");
}

// ---------------------------------------------------------------- main loop

void BasicCoach::mainLoopNormal() {
  pauseMs(kEyeOnPauseMs);
  ACT->sendMessageDirect("(eye on)");
  // A trainer hears the referee, and so learns the play mode, only with its ear on; an online
  // coach hears it always.
  if (mIsTreinador) ACT->sendMessageDirect("(ear on)");
  pauseMs(kEyeOnPauseMs);

  // Resume the series: the experiments the progress file names as finished are dropped, and
  // every experiment that ends from now on updates the file at once. A run left with nothing
  // to do ends its match as a series that ended.
  if (!mLabInfo.SeriesKeys().empty()) mLabManager.setSeriesKeys(mLabInfo.SeriesKeys());
  const bool bHadExperiments = mLabManager.hasExperiments();
  if (mIsTreinador) {
    mLabManager.setProgressRecord(mLabInfo.ProgressFilename());
    mLabManager.Resume(mLabInfo.progress(), std::cout);
  }
  bool bNothingLeft = mIsTreinador && bHadExperiments && !mLabManager.hasExperiments();

  bool bLineupChosen = false;
  while (bContLoop) {
    Log.log(1, "in loop %d %d %d", WM->getView().timeLastRecvSeeMessage.getTime(),
            static_cast<int>(bLineupChosen),
            static_cast<int>(WM->getView().isConfidenceGood(OBJECT_TEAMMATE_11)));
    bool bNews = WM->waitForNewInformation();
    // What this pass sends leaves together when it ends, (done) last.
    ActHandler::SendBatch batch(*ACT);
    ++mNrPasses;
    const bool bMatchSeen = WM->getView().timeLastRecvSeeMessage.getTime() >= 0;
    if (!bNews || WM->getView().getPlayMode() == PM_TIME_OVER || mShutdownRequested) {
      shutdown(bMatchSeen);
    } else {
      if (WM->getView().timeLastRecvSeeMessage.getTime() == 0 && !bLineupChosen &&
          WM->getView().isConfidenceGood(OBJECT_TEAMMATE_11) && !mIsTreinador &&
          !mDefaultPlayerTypes) {
        chooseLineup();
        bLineupChosen = true;
      }
      if (mIsTreinador) kickOffStoppedClock();
      bool bSeriesEnded = bNothingLeft;
      bNothingLeft = false;
      if (mLabManager.hasExperiments() && mIsTreinador) {
        if (!mLabManager.Run()) {
          std::cout << "Experiments ended" << std::endl;
          bSeriesEnded = true;
        }
      }
      const WorldState& view = WM->getView();
      mAnalisadorEstatistico.analisarCiclo(
          view, AnalisadorEstatistico::settingsOf(view, WM->getQueryContext()),
          WM->getServerSettings());
      if (bSeriesEnded) endMatchAfterSeries();
    }
    if (Log.isInLogLevel(456)) worldprint::logObjectInformation(WM->getView(), 456, OBJECT_ILLEGAL);
    if (SS->getSynchMode()) ACT->sendMessageDirect("(done)");
  }
}

void BasicCoach::chooseLineup() {
  std::cout << "Begin escalacao" << std::endl;
  ag.setWorld(WM);
  int* types = ag.gerandoEscalacao();
  for (int iPlayer = 2; iPlayer <= 11; ++iPlayer) substitutePlayer(iPlayer, types[iPlayer - 2]);
  ag.funcaoLibera();
  std::cout << "End escalacao" << std::endl;
}

// The series was the trainer's reason to run the match. Ending it here lets the simulator and
// the trainer stop together: otherwise the trainer waits for the end of the match, and forever
// when a break stops the clock and the simulator waits for the trainer to restart the play.
void BasicCoach::endMatchAfterSeries() {
  ACT->sendMessageDirect("(change_mode time_over)");
  shutdown(true);
}

void BasicCoach::kickOffStoppedClock() {
  // Before the first kick-off the laboratory's own play-on starts the match; after it, the
  // server waits in before_kick_off (half time) for a kick-off that only a trainer gives. A
  // second global view of that cycle shows the clock standing. In any other play mode a
  // standing clock is not the trainer's to restart: at time over a kick-off would start a new
  // match.
  const Time seen = WM->getView().timeLastRecvSeeMessage;
  if (WM->getView().getPlayMode() != PM_BEFORE_KICK_OFF || seen.getTime() <= 0 ||
      seen.getTimeStopped() <= 0 || seen.getTime() == mCycleKickedOff)
    return;
  ACT->sendMessageDirect("(start)");
  mCycleKickedOff = seen.getTime();
}

void BasicCoach::shutdown(bool bMatchSeen) {
  std::cout << "Shutting down coach" << std::endl;
  endLoop();
  // A trainer's eye goes off before this pass's (done): a server that took the (done) first
  // could send the next (think) and wait for its answer.
  if (mIsTreinador) leaveServer();
  if (!bMatchSeen) {
    // Nothing was seen: no statistics for a match that never was, and the progress file keeps
    // what an earlier run left in it. Stopped by a signal, the server was not at fault.
    mServerSilent = !mShutdownRequested;
    return;
  }
  writeProgressFile();
  const WorldState& view = WM->getView();
  const StatsSettings settings = AnalisadorEstatistico::settingsOf(view, WM->getQueryContext());
  mAnalisadorEstatistico.imprimirResumoEstatisticasArquivo(view, settings);
  mAnalisadorEstatistico.imprimirResumoEstatisticas(view, settings);
}

void BasicCoach::writeProgressFile() {
  // Only a coach that finished experiments has news for the file; any other (an online coach, a
  // trainer stopped in its first experiment) leaves it as it is, for a trainer may be writing
  // it meanwhile.
  if (mLabManager.GetNrFinished() == 0) return;
  if (!::writeProgressFile(mLabInfo.ProgressFilename(), mLabManager.ProgressText())) {
    std::cerr << "Could not write laboratory persistent "
              << "information to file " << mLabInfo.ProgressFilename() << std::endl;
  }
}

// ---------------------------------------------------------------- substitution and console

void BasicCoach::substitutePlayer(int iPlayer, int iPlayerType) {
  SoccerCommand soc(CMD_CHANGEPLAYER, iPlayer, iPlayerType, UnknownDoubleValue);
  ACT->sendCommandDirect(soc);
  std::cerr << "coachmsg: changed player " << iPlayer << " to type " << iPlayerType << std::endl;
}

void BasicCoach::handleStdin() {
  handleInput(STDIN_FILENO);
}

void BasicCoach::handleInput(int fd) {
  std::string strPending;  // read but not yet a whole line
  char strBuf[kConsoleLineSize];
  bool bEnd = false;
  while (bContLoop && !bEnd) {
    // The input and the wake-up pipe: a shutdown request or the quit from elsewhere ends the
    // wait at once.
    pollfd p[2] = {{fd, POLLIN, 0}, {mConsoleWake.fd(), POLLIN, 0}};
    int iReady = poll(p, 2, mConsoleWake.fd() >= 0 ? -1 : kConsolePollMs);
    if (iReady < 0 && errno != EINTR) break;
    if (iReady <= 0) continue;
    if (p[1].revents != 0) break;
    ssize_t n = read(fd, strBuf, sizeof(strBuf));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      bEnd = true;  // end of input (or an error): a last line without its line end still counts
      if (strPending.empty()) break;
    } else {
      strPending.append(strBuf, static_cast<std::size_t>(n));
    }
    // Whole lines, line end included; a line of more than 4095 characters comes in pieces.
    while (bContLoop) {
      std::size_t iEnd = strPending.find('\n');
      std::size_t iTake;
      if (iEnd != std::string::npos && iEnd < kConsoleLineSize - 1)
        iTake = iEnd + 1;
      else if (strPending.size() >= kConsoleLineSize - 1)
        iTake = kConsoleLineSize - 1;
      else if (bEnd && !strPending.empty())
        iTake = strPending.size();
      else
        break;
      char strLine[kConsoleLineSize];
      std::memcpy(strLine, strPending.data(), iTake);
      strLine[iTake] = '\0';
      strPending.erase(0, iTake);
      std::cout << "after fgets: " << strLine << "\n" << std::flush;
      executeStringCommand(strLine);
    }
  }
  // The end of the input and a shutdown request end the console like its quit command.
  bContLoop = false;
}

bool BasicCoach::executeStringCommand(char* strMsg) {
  switch (strMsg[0]) {
    case 'm': {
      char* p = strMsg + 1;
      double a = Parse::parseFirstDouble(&p);
      double b = Parse::parseFirstDouble(&p);
      int n = Parse::parseFirstInt(&p);
      char strMove[kConsoleLineSize];
      std::snprintf(strMove, sizeof(strMove), "(move %d %f %f)", n, b, a);
      std::strcpy(strMsg, strMove);
      break;
    }
    case 'q':
      endLoop();
      return true;
    default:
      break;
  }
  std::cout << "send: " << strMsg << "\n" << std::flush;
  mConsoleAct->sendMessage(strMsg);
  return true;
}

void BasicCoach::showStringCommands(std::ostream& os) {
  os << "Basic commands:" << std::endl;
  // The numbers in the order the console reads them, and where each goes in the text sent.
  os << " m(ove) a b player_nr (sent as (move player_nr b a))" << std::endl;
  os << " q(uit)" << std::endl;
}

void BasicCoach::mainTeste() {
  std::cout << "Vazio." << std::endl;
}

void* stdin_callback(void* coach) {
  Log.log(1, "Starting to listen for user input");
  static_cast<BasicCoach*>(coach)->handleStdin();
  return nullptr;
}
