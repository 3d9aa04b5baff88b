#pragma once

#include <iosfwd>
#include <string>

class BasicCoach;
class Connection;
class SenseHandler;

// The server's answer to the coach's init, by its text. A server that takes the coach answers
// "(init ok)" (a trainer) or "(init l ok)" / "(init r ok)" (an online coach); one that refuses
// it answers an error, and nothing the coach sends afterwards is heard.
enum InitAnswerT {
  INIT_ACCEPTED,       // anything but an error
  INIT_NO_COACH_MODE,  // "(error connected_offline_coach_without_coach_mode)": a trainer, but
                       // the server runs neither in coach mode nor with coach_w_referee
  INIT_NO_SUCH_TEAM,   // "(error no_such_team)": no player of the online coach's team is there
  INIT_REFUSED,        // any other "(error ...)"
};

// Pure: the kind of answer `strMsg` is.
InitAnswerT readInitAnswer(const std::string& strMsg);

// Pure: the one line (without its line end) that names the refusal `strMsg` of kind `answer`
// and its cure; strTeam is the online coach's team. Empty for INIT_ACCEPTED.
std::string refusalLine(InitAnswerT answer, const std::string& strMsg, const std::string& strTeam);

// How long the greeting waits. An answer comes within milliseconds from a live server; a first
// answer missing after iFirstAnswerMs leaves the silence to the main loop, which reports it.
struct GreetingTimes {
  int iFirstAnswerMs = 2000;
  int iRetryForMs = 5000;   // an online coach's retries after "(error no_such_team)"
  int iRetryEveryMs = 500;  // the pause between two of them
};

enum GreetingT {
  GREETING_ACCEPTED,  // the answer went through the coach's dispatch, as if received there
  GREETING_SILENT,    // nothing came within iFirstAnswerMs
  GREETING_REFUSED,   // the refusal and its cure are on `err`; the coach should end
};

// Start-up, after the coach sent its init and before the reception thread runs: waits for the
// server's answer on `c`. An online coach that the server refuses with "(error no_such_team)"
// (its start script started it a moment before its players) says so on `err` and retries, for
// iRetryForMs, every iRetryEveryMs: a fresh socket (the refusal came from the server's
// well-known port, which the connection would otherwise keep following) and the same init.
// Leaves the receive without a time-out.
GreetingT greetServer(Connection& c, SenseHandler& s, BasicCoach& coach, const std::string& strHost,
                      int iPort, const std::string& strTeam, std::ostream& err,
                      const GreetingTimes& times = GreetingTimes());
