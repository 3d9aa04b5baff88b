#pragma once
// What a season file describes, as plain values: the server, the team under test in its two
// configurations, the opponent, the pairs, the sequential test and the engine that plays the
// matches. Read from text by readSeasonText (SeasonFile.h); nothing here touches a file.

#include <string>
#include <vector>

// The server's kind follows from its program: the bundled simulator plays both teams itself,
// a real server needs a start command for each team.
enum class ServerKind { kFieldsim, kRealServer };

// Where the matches run: child processes here, over ssh through GNU parallel, or as Slurm job
// arrays.
enum class EngineKind { kLocal, kSsh, kSlurm };

// One ssh login of the hosts GNU parallel spreads the matches over.
struct SshHost {
  std::string strLogin;  // host, or user@host
  int iPort = 0;         // 0: ssh's own default
  int iJobs = 0;         // matches at a time there; 0: as many as the host has cores
};

// One configuration of the team under test. Words hold placeholders ({host}, {port}, ...).
struct TeamConfiguration {
  std::vector<std::string> coachArgs;    // the coach's options beyond those the runner gives
  std::vector<std::string> teamCommand;  // real server: the team's start command
};

struct SeasonSpec {
  // [server]
  ServerKind server = ServerKind::kFieldsim;
  std::string strServerProgram = "fieldsim";  // "fieldsim", or the real server's program
  std::vector<std::string> serverArgs;        // fieldsim options, or server::key=value words
  // [team] and [A], [B]
  std::string strTeamName = "Vorlaxa";
  std::string strCoachProgram = "coach";
  TeamConfiguration a, b;
  // [opponent]
  std::string strOpponentName = "Other";
  std::vector<std::string> opponentCommand;  // real server: the opponent's start command
  // [pairs]
  int iMaxPairs = 100;
  int iBatchPairs = 0;  // 0: as many as the engine runs matches at once, at least 2
  long lSeed = 1;       // pair k (from 1) plays on seed lSeed + k - 1
  int iTries = 3;       // tries of a match before its pair is reported as failed
  int iMatchTimeoutS = 600;
  double dTeamStartWaitS = 1.0;  // real server: pause after each team's start
  int iCheckTolerance = -1;      // match_stats --check --tolerance N; -1: its own default
  bool bCompressLogs = false;    // a judged try's game log kept as match.rcg.gz (gzip -1)
  // [test]
  double dElo0 = 0, dElo1 = 5, dAlpha = 0.05, dBeta = 0.05;
  // [engine]
  EngineKind engine = EngineKind::kLocal;
  int iJobs = 0;  // local: matches at a time; 0: the number of cores
  std::vector<SshHost> hosts;
  std::string strSshConfig;             // ssh: an ssh configuration file (ssh -F)
  std::vector<std::string> sbatchArgs;  // slurm: more options for sbatch
};
