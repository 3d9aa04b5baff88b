// Which handler each message head reaches. A message is dispatched on one fresh world, and the
// handler it should reach is called directly on the same text on another; the two worlds must
// end alike (result, both streams, the stored picture). Each row must also tell its route apart
// from every other route, so that a message sent to the wrong handler cannot pass unnoticed.

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "worldmodel/ViewCursors.h"
#include "worldmodel/WorldStatePrint.h"
#include "worldmodel/WorldUpdate.h"

using linktest::CoachWorld;
using linktest::OutputCapture;

namespace {

// Where a message can go: a handler of SenseHandler, or one of the dispatch's own answers.
enum class Route {
  Silent,      // nothing happens, result false
  SilentTrue,  // nothing happens, result true (answers of the server to commands)
  Error,       // the server's error, printed with the cycle and the player number
  Report,      // an unknown kind, reported as ignored on the error stream
  Think,
  Init,
  Hear,
  SeeGlobal,
  See,
  SenseBody,
  FullState,
  ChangePlayerType,
  CheckBall,
  ServerParam,
  PlayerParam,
  PlayerType,
};

const Route kAllRoutes[] = {
    Route::Silent,    Route::SilentTrue,  Route::Error,       Route::Report,
    Route::Think,     Route::Init,        Route::Hear,        Route::SeeGlobal,
    Route::See,       Route::SenseBody,   Route::FullState,   Route::ChangePlayerType,
    Route::CheckBall, Route::ServerParam, Route::PlayerParam, Route::PlayerType};
static_assert(std::size(kAllRoutes) == static_cast<std::size_t>(Route::PlayerType) + 1,
              "every route once");

const char* routeName(Route r) {
  const char* const kNames[] = {"Silent",    "SilentTrue",  "Error",       "Report",
                                "Think",     "Init",        "Hear",        "SeeGlobal",
                                "See",       "SenseBody",   "FullState",   "ChangePlayerType",
                                "CheckBall", "ServerParam", "PlayerParam", "PlayerType"};
  static_assert(std::size(kNames) == std::size(kAllRoutes), "one name per route");
  return kNames[static_cast<int>(r)];
}

// Everything a message can change that the tests can see.
struct Effects {
  bool bResult = false;
  std::string strOut;
  std::string strErr;
  std::string strLog;
  std::string strState;

  bool operator==(const Effects& o) const {
    return bResult == o.bResult && strOut == o.strOut && strErr == o.strErr && strLog == o.strLog &&
           strState == o.strState;
  }
};

std::ostream& operator<<(std::ostream& os, const Effects& e) {
  return os << "result " << e.bResult << "\n--- out\n"
            << e.strOut << "\n--- err\n"
            << e.strErr << "\n--- log\n"
            << e.strLog << "\n--- state\n"
            << e.strState;
}

std::string stateOf(CoachWorld& world) {
  WorldModel& wm = world.wm;
  std::ostringstream os;
  worldprint::show(wm.getView(), os);
  os << "see: " << wm.getLastSeeMessage() << "\nsense: " << wm.getLastSenseMessage()
     << "\nhear: " << wm.getLastHearMessage() << "\nthink: " << wm.getView().m_bRecvThink
     << "\nnumber: " << wm.getView().getPlayerNumber()
     << "\ntimes: " << wm.getView().timeLastRecvSeeMessage << " " << wm.getView().timeLastSeeMessage
     << " " << wm.getView().timeLastSenseMessage << " " << wm.getView().timeLastHearMessage << " "
     << wm.getView().timeLastRefMessage << "\ncheck ball: " << wm.getView().timeCheckBall << " "
     << wm.getView().bsCheckBall
     << "\nsubstituted: " << SubstitutionCursor().getSubstitutedOpp(wm.getView()) << "\ntypes:";
  for (int i = 1; i <= 11; ++i)
    os << " " << wm.getView().getHeteroPlayerType(SoccerTypes::getTeammateFromNumber(i));
  for (int i = 0; i < WorldState::kMaxHeteroPlayers; ++i)
    os << " " << wm.getView().getInfoHeteroPlayer(i).dPlayerSpeedMax;
  os << "\nserver:\n";
  world.ss.show(os, " ");
  return os.str();
}

// Runs `act` on a fresh world with both streams and the log levels the handlers write captured.
template <typename Act>
Effects effectsOf(Act act) {
  for (int iLevel : {1, 2, 4, 600, 605}) Log.addLogLevel(iLevel);
  {
    linktest::LogCapture drain(999);
    Log.logSignal();  // lines an earlier test queued from a signal handler
  }
  CoachWorld world;
  Effects e;
  {
    linktest::LogCapture log(999);
    OutputCapture out(stdout);
    OutputCapture err(stderr);
    e.bResult = act(world);
    e.strOut = out.text();
    e.strErr = err.text();
    e.strLog = log.text();
  }
  e.strState = stateOf(world);
  return e;
}

Effects effectsOfDispatch(const std::string& msg) {
  return effectsOf([&](CoachWorld& world) { return world.dispatch(msg); });
}

// What the message does when it takes `route`: the handler called directly on a copy of the text,
// or the dispatch's own answer.
Effects effectsOfRoute(Route route, const std::string& msg) {
  return effectsOf([&](CoachWorld& world) {
    std::vector<char> buf(msg.begin(), msg.end());
    buf.push_back('\0');
    char* p = buf.data();
    SenseHandler& sense = world.sense;
    bool bResult = false;
    Log.log(1, p);  // the dispatch logs every message first
    {
      WorldModel::UpdateBatch batch(world.wm);
      switch (route) {
        case Route::Silent:
          bResult = false;
          break;
        case Route::SilentTrue:
          bResult = true;
          break;
        case Route::Error:
          std::cout << "(-1,0) " << msg << "\n";
          break;
        case Route::Report:
          std::cerr << "((-1,0), 0) (SenseHandler::analyzeMessage) ignored message: " << msg
                    << "\n";
          break;
        case Route::Think:
          worldupdate::processRecvThink(world.wm, true);
          break;
        case Route::Init:
          bResult = sense.analyzeInitMessage(p);
          break;
        case Route::Hear:
          bResult = sense.analyzeHearMessage(p);
          break;
        case Route::SeeGlobal:
          bResult = sense.analyzeSeeGlobalMessage(p);
          break;
        case Route::See:
          bResult = sense.analyzeSeeMessage(p);
          break;
        case Route::SenseBody:
          bResult = sense.analyzeSenseMessage(p);
          break;
        case Route::FullState:
          bResult = sense.analyzeFullStateMessage(p);
          break;
        case Route::ChangePlayerType:
          bResult = sense.analyzeChangePlayerTypeMessage(p);
          break;
        case Route::CheckBall:
          sense.analyzeCheckBall(p);
          bResult = true;
          break;
        case Route::ServerParam:
          bResult = sense.analyzeServerParamMessage(p);
          break;
        case Route::PlayerParam:
          bResult = sense.analyzePlayerParamMessage(p);
          break;
        case Route::PlayerType:
          bResult = sense.analyzePlayerTypeMessage(p);
          break;
      }
    }
    world.wm.refreshView();
    return bResult;
  });
}

struct HeadCase {
  std::string strMsg;
  Route route;
};

std::ostream& operator<<(std::ostream& os, const HeadCase& c) {
  return os << routeName(c.route) << " <- " << c.strMsg.substr(0, 60);
}

// Checks the row and that no other route would have left the same world.
void expectRoute(const HeadCase& c) {
  SCOPED_TRACE(c.strMsg.substr(0, 80));
  Effects expected = effectsOfRoute(c.route, c.strMsg);
  EXPECT_EQ(expected, effectsOfDispatch(c.strMsg)) << "expected route " << routeName(c.route);
  for (Route other : kAllRoutes) {
    if (other == c.route) continue;
    EXPECT_FALSE(expected == effectsOfRoute(other, c.strMsg))
        << "the row does not tell " << routeName(c.route) << " from " << routeName(other);
  }
}

// ------------------------------------------------------------------ the server's heads

// Every head a version-19 server sends to a coach or a trainer, in the forms it sends, and the
// player-side heads a player's server sends.
const HeadCase kServerHeads[] = {
    {"(init l ok)", Route::Init},
    {"(init r ok)", Route::Init},
    {"(init ok)", Route::Init},
    {"(init l 5 before_kick_off)", Route::Init},
    {"(server_param (audio_cut_dist 50)(catch_ban_cycle 7))", Route::ServerParam},
    {"(player_param (subs_max 9)(pt_max 2))", Route::PlayerParam},
    {"(player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 48.0591)(player_decay 0.305514)"
     "(inertia_moment 2.63786)(dash_power_rate 0.00549014)(player_size 0.3)(kickable_margin "
     "0.677297)(kick_rand 0.077297)(extra_stamina 66.5945)(effort_max 0.933622)(effort_min "
     "0.533622))",
     Route::PlayerType},
    {"(ok eye on)", Route::SilentTrue},
    {"(ok ear on)", Route::SilentTrue},
    {"(ok start)", Route::SilentTrue},
    {"(ok move)", Route::SilentTrue},
    {"(ok change_mode)", Route::SilentTrue},
    {"(ok recover)", Route::SilentTrue},
    {"(ok change_player_type 2 5)", Route::SilentTrue},
    {"(ok check_ball 350 goal_l)", Route::CheckBall},
    {"(ok check_ball 12 in_field)", Route::CheckBall},
    {"(change_player_type 2 5)", Route::ChangePlayerType},
    {"(change_player_type 7)", Route::ChangePlayerType},
    {"(clang (ver 7 8))", Route::Silent},
    {"(score 10 1 0)", Route::Silent},
    {"(error illegal_mode)", Route::Error},
    {"(error only_init_allowed_on_init_port)", Route::Error},
    {"(warning no_left_of_that_type)", Route::Report},
    {"(hear 246 referee play_on)", Route::Hear},
    {"(hear 0 referee goal_r_1)", Route::Hear},
    {"(hear referee 240 free_kick_r)", Route::Hear},
    {"(hear 12 online_coach_left \"hello\")", Route::Hear},
    {"(hear 12 self \"hello\")", Route::Hear},
    {"(hear 12 30 our 5 \"abcdef\")", Route::Hear},
    {"(see_global 5 ((b) 1 2 0.5 0) ((p \"Vorlaxa\" 3) 10 0 0 0 45 0) ((p \"Other\" 4) 1 2))",
     Route::SeeGlobal},
    {"(think)", Route::Think},
    {"(sense_body 12 (view_mode high normal) (stamina 8000 1 130600))", Route::SenseBody},
    {"(see 5 ((b) 10 0))", Route::See},
    {"(fullstate 7 (pmode play_on) ((b) 1 2 0 0))", Route::FullState},
};

class ServerHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ServerHeadTest, ReachesItsHandler) {
  expectRoute(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Heads, ServerHeadTest, ::testing::ValuesIn(kServerHeads));

// The table of heads itself: each kind is found by its own head, whole, and by no longer word
// that begins with it; and the rows above send a message of every kind.
TEST(MessageHeads, EveryKindIsFoundByItsWholeHead) {
  for (int i = 0; i < SenseHandler::MSG_ILLEGAL; ++i) {
    auto kind = static_cast<SenseHandler::MessageKindT>(i);
    const char* strHead = SenseHandler::getMessageHead(kind);
    ASSERT_NE(nullptr, strHead) << i;
    std::string strMsg = std::string("(") + strHead;
    EXPECT_EQ(kind, SenseHandler::getMessageKind((strMsg + " 1 2)").c_str())) << strHead;
    EXPECT_EQ(kind, SenseHandler::getMessageKind((strMsg + ")").c_str())) << strHead;
    EXPECT_EQ(kind, SenseHandler::getMessageKind((strMsg + "(a 1))").c_str())) << strHead;
    EXPECT_NE(kind, SenseHandler::getMessageKind((strMsg + "x 1)").c_str())) << strHead;
    EXPECT_NE(kind, SenseHandler::getMessageKind(strHead)) << strHead;  // no parenthesis

    bool bSent = false;
    for (const HeadCase& c : kServerHeads)
      bSent = bSent || SenseHandler::getMessageKind(c.strMsg.c_str()) == kind;
    EXPECT_TRUE(bSent) << "no row of the server's heads is a " << strHead;
  }
  EXPECT_EQ(nullptr, SenseHandler::getMessageHead(SenseHandler::MSG_ILLEGAL));
  EXPECT_EQ(SenseHandler::MSG_ILLEGAL, SenseHandler::getMessageKind(""));
}

// ------------------------------------------------------------------ near misses

// A head that begins another one, or that another begins, and heads no server sends.
const HeadCase kNearMisses[] = {
    {"(see_global 5 ((p \"Other\" 4) 1 2))", Route::SeeGlobal},
    {"(see 5)", Route::See},
    {"(sense_body 5)", Route::SenseBody},
    {"(server_param)", Route::ServerParam},
    {"(player_param)", Route::PlayerParam},
    {"(player_type 3)", Route::PlayerType},
    {"(ok check 350 goal_l)", Route::SilentTrue},
    {"(ok check_ball)", Route::CheckBall},
    {"(ok)", Route::SilentTrue},
    {"(warning)", Route::Report},
    {"(done)", Route::Report},
    {"(goal)", Route::Report},
    {"(abc)", Route::Report},
    {"(reconnect 3 before_kick_off)", Route::Report},
    {"(msg 12 1 \"x\")", Route::Report},
    {"(bye)", Route::Report},
    {"(INIT l ok)", Route::Report},
    {"(Think)", Route::Report},
    {"(", Route::Report},
    {"(1 2 3)", Route::Report},
    {"()", Route::Report},
};

class NearMissTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(NearMissTest, ReachesItsHandler) {
  expectRoute(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Heads, NearMissTest, ::testing::ValuesIn(kNearMisses));

// Unknown heads that only share their first letters with a known one. Whole heads decide, so
// these are reported as ignored like every other unknown kind; they used to reach the handler
// whose head begins with the same letters (the check-ball answer, the think flag, the parameter
// reader). A check_ball answer cut right after its head reaches the check-ball handler now.
const HeadCase kSharedLetters[] = {
    {"(chat 5)", Route::Report},
    {"(cue)", Route::Report},
    {"(s", Route::Report},
    {"(snooze)", Route::Report},
    {"(sxe 5)", Route::Report},
    {"(see_globalx 5 ((p \"Other\" 4) 1 2))", Route::Report},
    {"(o", Route::Report},
    {"(ok check_balls 3 goal_l)", Route::SilentTrue},
    {"(ok check_ball", Route::CheckBall},
    {"(p", Route::Report},
    {"(player 3)", Route::Report},
    {"(thinking)", Route::Report},
    {"(heartbeat 3)", Route::Report},
    {"(include 5)", Route::Report},
    {"(eye on)", Route::Report},
    {"(fast 3 ((p \"Other\" 4) 1 2))", Route::Report},
};

class SharedLettersTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(SharedLettersTest, ReachesItsHandler) {
  expectRoute(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Heads, SharedLettersTest, ::testing::ValuesIn(kSharedLetters));

// ------------------------------------------------------------------ recorded sessions

// The first line of each kind in the two recorded sessions reaches the handler of its head.
Route routeOfRecordedLine(const std::string& line) {
  const std::pair<const char*, Route> kRecorded[] = {
      {"(init ", Route::Init},
      {"(server_param ", Route::ServerParam},
      {"(player_param ", Route::PlayerParam},
      {"(player_type ", Route::PlayerType},
      {"(see_global ", Route::SeeGlobal},
      {"(hear ", Route::Hear},
      {"(change_player_type ", Route::ChangePlayerType},
      {"(error ", Route::Error},
      {"(warning ", Route::Report},
      {"(ok check_ball ", Route::CheckBall},
      {"(ok ", Route::SilentTrue},
  };
  for (const auto& [strHead, route] : kRecorded)
    if (line.compare(0, std::strlen(strHead), strHead) == 0) return route;
  ADD_FAILURE() << "a recorded head the test does not know: " << line.substr(0, 40);
  return Route::Report;
}

TEST(RecordedHeads, FirstLineOfEachKindReachesItsHandler) {
  for (const char* strFile : {"online-coach.txt", "trainer.txt"}) {
    std::vector<std::string> seen;
    for (const std::string& line : linktest::transcriptLines(strFile, "(")) {
      // A kind is the head, or for answers the head and the answered command.
      std::size_t iEnd = line.find_first_of(" )", line.compare(0, 4, "(ok ") == 0 ? 4 : 1);
      std::string strKind = line.substr(0, iEnd);
      bool bNew = true;
      for (const std::string& s : seen) bNew = bNew && s != strKind;
      if (!bNew) continue;
      seen.push_back(strKind);
      expectRoute({line, routeOfRecordedLine(line)});
    }
    EXPECT_GE(seen.size(), 8u) << strFile;
  }
}

}  // namespace
