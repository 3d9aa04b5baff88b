// A player's perception on real and hand-written server texts: the agent's position and neck
// from the flags and lines, other players and the ball, players seen without their number,
// ghosts, teammates' messages merged only when better, the orchestration of updateAll, and
// damaged texts that must never index outside a table.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "link/Connection.h"
#include "link/SenseHandler.h"
#include "player/PlayerSenseHandler.h"
#include "support/TranscriptLines.h"
#include "worldmodel/CoachQueries.h"
#include "worldmodel/WorldUpdate.h"

namespace {

// How far off a position derived from a seen distance and direction may be: the half width of
// the distance's quantisation interval plus the arc of the direction's rounding (and of the
// neck's own rounding), with a little room for the filter's spread.
double quantisationBound(double dDist, double dStep) {
  double dMin = std::exp(std::log(dDist - 0.05) - dStep / 2);
  double dMax = std::exp(std::log(dDist + 0.05) + dStep / 2);
  return (dMax - dMin) / 2 + dDist * std::sin(M_PI / 180.0) + 0.05;
}

class PlayerPerception : public PlayerWorldModelTest {
 protected:
  explicit PlayerPerception(int iNumber = 5) : PlayerWorldModelTest(iNumber) {
    // Synchronous mode keeps the handler from arming the alarm timer of a player.
    wm.handOver().getServerSettingsForUpdate()->setSynchMode(true);
    sense.setPlayerMessageHandler(&playerSteps);
  }

  // Dispatches a server text as the reception thread does, runs the chain, takes the picture.
  void receive(const std::string& line) {
    std::vector<char> buf(line.begin(), line.end());
    buf.push_back('\0');
    sense.analyzeMessage(buf.data());
  }
  void update() {
    wm.updateAll();
    wm.handOver().refreshView();
  }
  void receiveAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      receive(line);
      if (line.compare(0, 5, "(see ") == 0) update();
    }
  }
  // The message lines of a fixture (comments skipped).
  static std::vector<std::string> messages(const std::string& file) {
    return transcriptLines("player/" + file, "(");
  }

  Connection connection;
  SenseHandler sense{&connection, &wm.handOver(), &ss};
  PlayerSenseHandler playerSteps{&wm};
};

class PlayerPerceptionAsPlayer1 : public PlayerPerception {
 protected:
  PlayerPerceptionAsPlayer1() : PlayerPerception(1) {}
};

}  // namespace

TEST_F(PlayerPerceptionAsPlayer1, RealViewsPlaceTheAgentWithinTheQuantisationError) {
  std::vector<std::string> lines = messages("see-real-v19.txt");
  ASSERT_EQ(lines.size(), 4u);
  struct Scene {
    VecPosition posTrue;
    AngDeg angNeck;
    double dClosestFlag;
  } scenes[] = {{{-10, 5}, 28, 30.6}, {{-20, -10}, 29.5, 22.4}};
  for (int s = 0; s < 2; ++s) {
    receive(lines[2 * s]);
    receive(lines[2 * s + 1]);
    update();
    VecPosition pos = wm.getAgentGlobalPosition();
    EXPECT_LT(pos.getDistanceTo(scenes[s].posTrue), quantisationBound(scenes[s].dClosestFlag, 0.01))
        << "scene " << s << ": " << pos;
    EXPECT_NEAR(wm.getAgentGlobalNeckAngle(), scenes[s].angNeck, 1.0) << "scene " << s;
    EXPECT_DOUBLE_EQ(view().getConfidence(agent()) > 0 ? 1.0 : 0.0, 1.0);
  }
  // Scene B: the body from the head angle, teammate 2 and the ball.
  EXPECT_NEAR(wm.getAgentGlobalBodyAngle(), 0.0, 1.0);
  EXPECT_LT(view().getGlobalPosition(OBJECT_TEAMMATE_2).getDistanceTo(VecPosition(-10, -5)),
            quantisationBound(11, 0.1));
  EXPECT_NEAR(view().getGlobalBodyAngle(OBJECT_TEAMMATE_2), 0.0, 1.5);
  EXPECT_LT(coachview::getBallPos(view()).getDistanceTo(VecPosition(0, 0)),
            quantisationBound(22.2, 0.1));
  EXPECT_TRUE(wm.isVisible(OBJECT_BALL));
  EXPECT_EQ(wm.getAgentViewAngle(), VA_NORMAL);
  EXPECT_EQ(wm.getAgentStamina(), 8000);
}

TEST_F(PlayerPerception, WrittenViewsGiveAgentPlayersAndBall) {
  std::vector<std::string> lines = messages("see-written.txt");
  ASSERT_EQ(lines.size(), 6u);
  receiveAll({lines[0], lines[1]});

  EXPECT_LT(wm.getAgentGlobalPosition().getDistanceTo(VecPosition(-30, 10)),
            quantisationBound(31.5, 0.01));
  EXPECT_NEAR(wm.getAgentGlobalNeckAngle(), 20, 0.5);
  EXPECT_LT(view().getGlobalPosition(OBJECT_TEAMMATE_7).getDistanceTo(VecPosition(-22, 14)),
            quantisationBound(9, 0.1) + 0.3);
  EXPECT_LT(view().getGlobalPosition(OBJECT_OPPONENT_4).getDistanceTo(VecPosition(-15, 8)),
            quantisationBound(14.9, 0.1) + 0.3);
  EXPECT_NEAR(std::fabs(view().getGlobalBodyAngle(OBJECT_OPPONENT_4)), 180, 1.0);
  EXPECT_TRUE(view().isKnownPlayer(OBJECT_OPPONENT_4));
  EXPECT_LT(coachview::getBallPos(view()).getDistanceTo(VecPosition(-25, 12)),
            quantisationBound(5.5, 0.1) + 0.3);
  EXPECT_LT(view().getGlobalVelocity(OBJECT_BALL).getDistanceTo(VecPosition(0.5, 0)), 0.05);
  EXPECT_EQ(view().getConfidence(OBJECT_TEAMMATE_7), 1.0);
  EXPECT_EQ(view().iNrTeammatesSeen, 1);
  EXPECT_EQ(view().iNrOpponentsSeen, 1);
  // Relative positions follow from the agent's.
  EXPECT_NEAR(view().getRelativeDistance(OBJECT_BALL), 5.5, 1e-9);
  EXPECT_FALSE(wm.isBallKickable());
}

TEST_F(PlayerPerception, PlayersSeenWithoutNumberAreMappedToKnownRecords) {
  std::vector<std::string> lines = messages("see-written.txt");
  receiveAll({lines[0], lines[1]});
  LogCapture log({556});
  receiveAll({lines[2], lines[3]});

  // The teammate without a number is teammate 7, who could have got there.
  EXPECT_EQ(view().getTimeLastSeenByMe(OBJECT_TEAMMATE_7), Time(2, 0));
  EXPECT_LT(view().getGlobalPosition(OBJECT_TEAMMATE_7).getDistanceTo(VecPosition(-21.5, 14)),
            quantisationBound(9, 0.1) + 0.3);
  EXPECT_NE(log.text().find("map to known teammate"), std::string::npos);
  // The opponent far away matches nobody: it takes the first opponent record without fresh
  // information, and its number stays unknown.
  EXPECT_NE(log.text().find("map to unknown opponent"), std::string::npos);
  EXPECT_EQ(view().getTimeLastSeenByMe(OBJECT_OPPONENT_1), Time(2, 0));
  EXPECT_FALSE(view().isKnownPlayer(OBJECT_OPPONENT_1));
  EXPECT_LT(view().getGlobalPosition(OBJECT_OPPONENT_1).getDistanceTo(VecPosition(0, 20)),
            quantisationBound(33.1, 0.1) + 0.5);
  // Opponent 4 was seen with its number and stays itself.
  EXPECT_TRUE(view().isKnownPlayer(OBJECT_OPPONENT_4));
}

TEST_F(PlayerPerception, ObjectsMissingFromTheViewConeAreDropped) {
  receiveAll(messages("see-written.txt"));
  EXPECT_EQ(view().getConfidence(OBJECT_TEAMMATE_7), 0.0);
  EXPECT_EQ(view().getConfidence(OBJECT_OPPONENT_4), 0.0);
  EXPECT_EQ(view().getConfidence(OBJECT_BALL), 0.0);
  // The agent itself is never dropped.
  EXPECT_EQ(view().getConfidence(agent()), 1.0);
}

TEST_F(PlayerPerception, BodyMessageAloneMovesAgentAndBallOn) {
  std::vector<std::string> lines = messages("see-written.txt");
  receiveAll({lines[0], lines[1]});
  VecPosition posBall = coachview::getBallPos(view()),
              velBall = view().getGlobalVelocity(OBJECT_BALL);
  VecPosition posAgent = wm.getAgentGlobalPosition();
  receive(
      "(sense_body 2 (view_mode high normal) (stamina 7900 0.9) (speed 0.5 -20) (head_angle 0)"
      " (kick 0) (dash 1) (turn 1) (say 0) (turn_neck 0) (catch 0) (move 1) (change_view 0))");
  update();
  EXPECT_EQ(view().timeLastSenseMessage, Time(2, 0));
  EXPECT_LT(coachview::getBallPos(view()).getDistanceTo(posBall + velBall), 1e-9);
  // The agent moved by the reported velocity (0.5 along 0 degrees) as it was before its decay.
  EXPECT_NEAR(wm.getAgentGlobalPosition().getX() - posAgent.getX(), 0.5 / ss.getPlayerDecay(),
              1e-9);
  EXPECT_NEAR(wm.getAgentGlobalPosition().getY(), posAgent.getY(), 1e-9);
  EXPECT_NEAR(wm.getAgentGlobalVelocity().getX(), 0.5, 1e-9);
  EXPECT_NEAR(wm.getAgentEffort(), 0.9, 1e-12);
  EXPECT_EQ(wm.getNrOfCommands(CMD_DASH), 1);
}

TEST_F(PlayerPerception, BeforeKickOffTeammatesStandOnTheirStrategicPlaces) {
  worldupdate::setPlayMode(wm.handOver(), PM_BEFORE_KICK_OFF);
  LogCapture log({459});
  std::string sense5 = messages("see-written.txt")[0];
  sense5.replace(0, std::string("(sense_body 1").size(), "(sense_body 5");
  receive(sense5);
  update();
  for (int i = 0; i < 11; ++i) {
    ObjectT o = SoccerTypes::getTeammateObjectFromIndex(i);
    if (o == agent()) continue;
    EXPECT_EQ(
        view().getGlobalPosition(o),
        formations.getStrategicPosition(i, VecPosition(0, 0), -2, false, ps.getMaxYPercentage()))
        << i;
    EXPECT_EQ(view().getTimeLastSeenByMe(o), Time(3, 0));  // two cycles before the body message
    EXPECT_NEAR(view().getConfidence(o), 0.98, 1e-12);
  }
  EXPECT_EQ(coachview::getBallPos(view()), VecPosition(0, 0));
  EXPECT_NE(log.text().find("set info"), std::string::npos);
}

TEST_F(PlayerPerception, HeardTeamMessagesMergeOnlyWhenBetter) {
  std::vector<std::string> lines = messages("see-written.txt");
  receiveAll({lines[0], lines[1], lines[2], lines[3]});
  VecPosition posOpp4 = view().getGlobalPosition(OBJECT_OPPONENT_4);
  VecPosition posBall = coachview::getBallPos(view());

  // Teammate 3 (not the coordinator, shirt 2) reports the ball, opponent 4 somewhere else and
  // opponent 9, never seen by the agent.
  MsgComplementoVisaoCoordZaga msg;
  msg.setPosCoordenador(VecPosition(-45, 0));
  msg.setPosBola(VecPosition(-10, -20));
  msg.addInfoJogador(VecPosition(-16, 9), 4, true);
  msg.addInfoJogador(VecPosition(-40.2, -5.1), 9, true);
  std::string text = msg.getMensagemTraduzida();
  receive("(hear 2 -30 our 3 \"" + text + "\")");
  update();

  // Seen this cycle from close by: the agent's own records are better.
  EXPECT_EQ(view().getGlobalPosition(OBJECT_OPPONENT_4), posOpp4);
  EXPECT_EQ(coachview::getBallPos(view()), posBall);
  // Never seen: the report is taken, as the centre of its cell, with the confidence of a
  // teammate's report (0.99 less 0.01: not from the coordinator).
  EXPECT_EQ(view().getGlobalPosition(OBJECT_OPPONENT_9), VecPosition(-40.25, -5.25));
  EXPECT_NEAR(view().getConfidence(OBJECT_OPPONENT_9), 0.98, 1e-12);
  EXPECT_EQ(view().timeLastHearMessage, Time(2, 0));
  // The message heard can be repeated word for word.
  wm.replicarUltimaMensagemOuvida();
  EXPECT_EQ(std::string(wm.getCommunicationString()), text);

  // Ten cycles later the own sighting of the ball is old: the same report now wins.
  receive("(sense_body 12 (view_mode high normal) (stamina 7950 1) (speed 0 -20) (head_angle 0))");
  update();
  receive("(hear 12 -30 our 3 \"" + text + "\")");
  update();
  EXPECT_EQ(coachview::getBallPos(view()), VecPosition(-10, -19.5));
  EXPECT_NEAR(view().getConfidence(OBJECT_BALL), 0.98, 1e-12);
}

TEST_F(PlayerPerception, CoordinatorReportsAreExcellentButNeverOverwriteTheAgent) {
  receiveAll({messages("see-written.txt")[0], messages("see-written.txt")[1]});
  MsgComplementoVisaoCoordZaga msg;
  msg.setPosCoordenador(VecPosition(-40.3, 5.8));
  receive("(hear 1 -30 our 2 \"" + msg.getMensagemTraduzida() + "\")");
  update();
  EXPECT_EQ(view().getGlobalPosition(OBJECT_TEAMMATE_2), VecPosition(-40, 5.5));
  EXPECT_EQ(view().getGlobalPositionLastSee(OBJECT_TEAMMATE_2), VecPosition(-40, 5.5));
  EXPECT_EQ(view().getConfidence(OBJECT_TEAMMATE_2), 1.0);
  // About 11 m away, well inside the distance a say carries.
  EXPECT_EQ(wm.getCoordenadorZaga(), OBJECT_TEAMMATE_2);
  EXPECT_LT(wm.getDistanciaCoordenadorAudivel(), ss.getAudioCutDist() - 3);
  EXPECT_TRUE(wm.isGarantidoOuvirCoordZaga());
}

namespace {
class PlayerPerceptionAsCoordinator : public PlayerPerception {
 protected:
  PlayerPerceptionAsCoordinator() : PlayerPerception(2) {}
};
}  // namespace

TEST_F(PlayerPerceptionAsCoordinator, ReportsOfItsOwnPositionAreIgnored) {
  receiveAll({messages("see-written.txt")[0], messages("see-written.txt")[1]});
  VecPosition posOwn = wm.getAgentGlobalPosition();
  MsgComplementoVisaoCoordZaga msg;
  msg.setPosCoordenador(VecPosition(-40.3, 5.8));
  receive("(hear 1 -30 our 3 \"" + msg.getMensagemTraduzida() + "\")");
  update();
  EXPECT_EQ(wm.getAgentGlobalPosition(), posOwn);
  EXPECT_FALSE(wm.isGarantidoOuvirCoordZaga());
}

TEST_F(PlayerPerception, DamagedTeamMessagesChangeNothing) {
  receiveAll({messages("see-written.txt")[0], messages("see-written.txt")[1]});
  const WorldState before = view();
  testing::internal::CaptureStdout();
  receive("(hear 1 -30 our 3 \"W1))3))3)\")");  // nine symbols
  update();
  receive("(hear 1 -30 our 3 \"W1))3)) 3))\")");  // a blank inside, cut to ten
  update();
  receive("(hear 1 -30 our 3 \"W1))3))3)");  // no closing quote: nine symbols
  update();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("WARNING: Tamanho de mensagem inválido. (ProtocoloComunicacao)"),
            std::string::npos);
  EXPECT_NE(out.find("WARNING: Símbolo inválido. (ProtocoloComunicacao)"), std::string::npos);
  for (int i = 0; i < OBJECT_MAX_OBJECTS; ++i) {
    ObjectT o = static_cast<ObjectT>(i);
    EXPECT_EQ(view().getGlobalPosition(o), before.getGlobalPosition(o)) << i;
  }
}

TEST_F(PlayerPerception, EncoderPacksTheAgentBallAndNearestOpponents) {
  cycle(1, {{agent(), VecPosition(-40.3, 5.8)},
            {OBJECT_BALL, VecPosition(-20, 0)},
            {OBJECT_OPPONENT_3, VecPosition(-38, 6)},
            {OBJECT_OPPONENT_8, VecPosition(-42, 4)},
            {OBJECT_OPPONENT_10, VecPosition(-30, 0)}});
  ASSERT_TRUE(wm.criarMsgComplementoVisaoCZ(SoccerCommand(CMD_ILLEGAL)));
  MsgComplementoVisaoCoordZaga heard;
  ASSERT_TRUE(heard.setMensagem(wm.getCommunicationString()));
  EXPECT_TRUE(heard.isCoordenadorNaBase());
  EXPECT_EQ(heard.getPosCoordenador(), VecPosition(-40, 5.5));
  EXPECT_EQ(heard.getPosBola(), VecPosition(-20, 0.5));
  EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_1), 3);  // 2.3 m away
  EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_2), 8);  // 2.6 m away
  EXPECT_TRUE(heard.isConfiancaFullAdversarios());
}

TEST_F(PlayerPerception, EncoderSendsAnOpponentWhereItDriftsTo) {
  // The opponent's next place is where its velocity carries it: nothing tells which dash it
  // will make (a full dash along its body would put a standing opponent 0.6 m ahead).
  struct Row {
    VecPosition pos, vel;
    AngDeg angBody;
    int iCellX, iCellY;
  } rows[] = {
      {{-10.2, 3.3}, {0, 0}, 0, 84, 70},         // standing, facing +x: its own cells
      {{-30, 0}, {0, 0}, 90, 45, 64},            // standing, facing +y
      {{-20.1, 10.1}, {0.4, -0.2}, 0, 65, 83},   // moving: (-19.7, 9.9)
      {{-41.9, -20.2}, {-0.3, 0}, 180, 20, 23},  // moving back: (-42.2, -20.2)
  };
  for (const Row& r : rows) {
    cycle(1, {{agent(), VecPosition(-45, 0)}, {OBJECT_OPPONENT_6, r.pos, r.vel, r.angBody, 0}});
    ASSERT_TRUE(wm.criarMsgComplementoVisaoCZ(SoccerCommand(CMD_ILLEGAL)));
    MsgComplementoVisaoCoordZaga heard;
    ASSERT_TRUE(heard.setMensagem(wm.getCommunicationString()));
    EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_1), 6) << r.pos;
    EXPECT_EQ(heard.getInt(7, 28), r.iCellX) << r.pos;
    EXPECT_EQ(heard.getInt(7, 35), r.iCellY) << r.pos;
    EXPECT_EQ(heard.getCamisaAdversario(ADVERSARIO_2),
              MsgComplementoVisaoCoordZaga::kCamisaNenhuma);
  }
}

TEST_F(PlayerPerception, UpdateAllRunsBodyThenVisualAndWaitsForALateBody) {
  std::vector<std::string> lines = messages("see-written.txt");
  LogCapture log({2});
  receive(lines[0]);
  receive(lines[1]);
  EXPECT_TRUE(wm.updateAll());
  wm.handOver().refreshView();
  EXPECT_NE(log.text().find("!!! Two updates !!! "), std::string::npos);
  EXPECT_EQ(view().timeLastSenseMessage, Time(1, 0));
  EXPECT_EQ(view().timeLastSeeMessage, Time(1, 0));
  // The last message processed is the visual one: both times are the same.
  EXPECT_EQ(view().timeLastSeeMessage, view().timeLastSenseMessage);

  // Both new, the visual message newer than the body message: neither runs yet.
  wm.handOver().setLastSenseMessage(lines[2].c_str());
  worldupdate::setTimeLastSenseMessage(wm.handOver(), Time(2, 0));
  wm.handOver().setLastSeeMessage(lines[5].c_str());
  worldupdate::setTimeLastSeeMessage(wm.handOver(), Time(3, 0));
  EXPECT_FALSE(wm.updateAll());
  wm.handOver().refreshView();
  EXPECT_EQ(view().timeLastSeeMessage, Time(1, 0));
  EXPECT_EQ(view().timeLastSenseMessage, Time(1, 0));
  // Its body message arrives: both run, the body update first.
  wm.handOver().setLastSenseMessage(lines[4].c_str());
  worldupdate::setTimeLastSenseMessage(wm.handOver(), Time(3, 0));
  EXPECT_TRUE(wm.updateAll());
  wm.handOver().refreshView();
  EXPECT_EQ(view().timeLastSeeMessage, Time(3, 0));
  EXPECT_EQ(view().timeLastSenseMessage, Time(3, 0));
}

TEST_F(PlayerPerception, FullStateBodyMessagesRunTheBodyUpdate) {
  wm.handOver().getServerSettingsForUpdate()->setFullStateLeft(true);
  wm.handOver().publishServerSettings();
  receive(messages("see-written.txt")[0]);
  wm.handOver().refreshView();
  EXPECT_EQ(view().timeLastSenseMessage, Time(1, 0));
  EXPECT_EQ(wm.getAgentStamina(), 7950);
}

TEST_F(PlayerPerception, ChangedViewIsTakenByTheNextUpdate) {
  SoccerCommand soc;
  soc.makeCommand(CMD_CHANGEVIEW, VA_WIDE, VQ_LOW);
  wm.setChangeViewCommand(soc);
  update();
  EXPECT_EQ(wm.getAgentViewAngle(), VA_WIDE);
  EXPECT_EQ(wm.getAgentViewQuality(), VQ_LOW);
}

TEST_F(PlayerPerception, HolesAreCountedAndLowerTheSendTime) {
  // Every cycle a dash is queued and the server's dash counter never moves.
  double dBefore = wm.getFractionWaitSeeEndForUpdate();
  testing::internal::CaptureStderr();
  for (int iCycle = 1; iCycle <= 402; ++iCycle) {
    receive("(sense_body " + std::to_string(iCycle) +
            " (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0) (dash 0))");
    update();
    SoccerCommand dash(CMD_DASH, 50);
    wm.processQueuedCommands(&dash, 1);
  }
  std::string err = testing::internal::GetCapturedStderr();
  if (dBefore > 0.7) {
    EXPECT_NE(err.find(": lowered send time to "), std::string::npos) << err;
    EXPECT_NEAR(wm.getFractionWaitSeeEndForUpdate(), dBefore - 0.05, 1e-12);
  } else {
    EXPECT_EQ(err, "");
  }
}

TEST_F(PlayerPerception, HoleIntervalRestartsOnlyWhenTheSendTimeIsLowered) {
  // A dash is queued every cycle; the server's counter stands still in the hole cycles. The
  // share of holes is looked at every 400 cycles over the stretch since the last lowering.
  std::vector<int> holes = {10, 20, 30, 40, 50};              // 1.25 % of 0..400: lowered
  for (int c = 810; c <= 850; c += 10) holes.push_back(c);    // 5 of 400..1200: 0.625 %, kept
  for (int c = 1210; c <= 1280; c += 10) holes.push_back(c);  // 13 of 400..1600: lowered
  ps.setFractionWaitSeeEnd(0.85);
  testing::internal::CaptureStderr();
  int iCounter = 0;
  for (int iCycle = 1; iCycle <= 1600; ++iCycle) {
    if (std::find(holes.begin(), holes.end(), iCycle) == holes.end()) ++iCounter;
    receive("(sense_body " + std::to_string(iCycle) +
            " (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0) (dash " +
            std::to_string(iCounter) + "))");
    update();
    SoccerCommand dash(CMD_DASH, 50);
    wm.processQueuedCommands(&dash, 1);
  }
  std::string err = testing::internal::GetCapturedStderr();
  // The second line ends with the holes so far and the count at the interval's start.
  EXPECT_EQ(err,
            "400: lowered send time to 0.8 for player number 5; nr of holes is 1.25%( 5, 0)\n"
            "1600: lowered send time to 0.75 for player number 5; nr of holes is 1.08333%( 18, "
            "5)\n");
  EXPECT_NEAR(wm.getFractionWaitSeeEndForUpdate(), 0.75, 1e-12);
}

TEST_F(PlayerPerception, ABodyMessageTimeBeyondAMatchLeavesTheHoleCountAsItWas) {
  // Holes every 80 cycles (1.25 % of 400) with, among the messages, damaged times near the end
  // of an int: they are not counted, and the share is still looked at, and acted on, at 400.
  ps.setFractionWaitSeeEnd(0.85);
  testing::internal::CaptureStderr();
  int iCounter = 0;
  auto body = [&](long long llTime) {
    receive("(sense_body " + std::to_string(llTime) +
            " (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0) (dash " +
            std::to_string(iCounter) + "))");
    update();
    SoccerCommand dash(CMD_DASH, 50);
    wm.processQueuedCommands(&dash, 1);
  };
  for (int iCycle = 1; iCycle <= 402; ++iCycle) {
    if (iCycle % 80 != 0) ++iCounter;
    body(iCycle);
    if (iCycle == 100) body(2147483600);
    if (iCycle == 200) body(99999999999LL);  // read as the largest int
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "400: lowered send time to 0.8 for player number 5; nr of holes is 1.25%( 5, 0)\n");
}

TEST_F(PlayerPerception, SeenCountersAddTheFreshPlayersOncePerCycleOfPlay) {
  auto bodyAt = [&](Time time) {
    wm.handOver().setLastSenseMessage(
        ("(sense_body " + std::to_string(time.getTime()) +
         " (view_mode high normal) (stamina 8000 1) (speed 0 0) (head_angle 0))")
            .c_str());
    worldupdate::setTimeLastSenseMessage(wm.handOver(), time);
    wm.updateAll();
    wm.handOver().refreshView();
  };
  auto seenCounts = [&] {
    return std::make_pair(view().iNrTeammatesSeen, view().iNrOpponentsSeen);
  };
  const std::vector<Placed> players = {{OBJECT_TEAMMATE_2, VecPosition(-10, 0)},
                                       {OBJECT_TEAMMATE_7, VecPosition(0, 10)},
                                       {OBJECT_OPPONENT_4, VecPosition(5, 5)}};
  for (int iCycle = 1; iCycle <= 2; ++iCycle) {
    for (const Placed& p : players)
      worldupdate::processSeeGlobalInfo(wm.handOver(), p.o, Time(iCycle, 0), p.pos, p.vel,
                                        p.angBody, p.angNeck);
    bodyAt(Time(iCycle, 0));
  }
  // Two fresh teammates (the agent is not counted) and one opponent, in each of two cycles.
  EXPECT_EQ(seenCounts(), std::make_pair(4, 2));
  wm.updateAll();  // nothing new in the same cycle
  wm.handOver().refreshView();
  EXPECT_EQ(seenCounts(), std::make_pair(4, 2));
  bodyAt(Time(2, 1));  // stopped time
  EXPECT_EQ(seenCounts(), std::make_pair(4, 2));
  bodyAt(Time(13, 0));  // eleven cycles on: still fresh
  EXPECT_EQ(seenCounts(), std::make_pair(6, 3));
  bodyAt(Time(14, 0));  // twelve: no longer
  EXPECT_EQ(seenCounts(), std::make_pair(6, 3));
}

TEST_F(PlayerPerception, TwoFlagsPlaceTheAgentWhenTheFilterHasNothing) {
  VecPosition pos, vel;
  AngDeg ang;
  EXPECT_FALSE(wm.calculateStateAgent2(&pos, &vel, &ang));  // nothing seen yet
  std::vector<std::string> lines = messages("see-written.txt");
  receiveAll({lines[0], lines[1]});
  ASSERT_TRUE(wm.calculateStateAgent2(&pos, &vel, &ang));
  EXPECT_NEAR(ang, 20, 0.5);
  EXPECT_LT(pos.getDistanceTo(VecPosition(-30, 10)), quantisationBound(35.2, 0.01));
  EXPECT_LT(vel.getMagnitude(), 1e-9);
}

TEST_F(PlayerPerception, DamagedVisualTextsNeverReachOutsideTheTables) {
  receiveAll({messages("see-written.txt")[0], messages("see-written.txt")[1]});
  const char* texts[] = {
      "(see 1 ((f z z) 10 0) ((f t l 99) 5 5) ((p \"Other\" 12) 5 0) ((p \"Vorlaxa\" 0) 5 0))",
      "(see 1 ((p \"Vorlaxa\" 99999999999) 3 3) ((p \"Other\" -4) 3 3) ((l x) 3 3) ((g x) 4 4))",
      "(see 1 ((b) nan nan) ((b)) ((f c) 1e400 -1e400) ((p \"Other\" 3) 4))",
      "(see 1 ((f c) 10 0 ((b) 3 0)",
      "(see 99999999999 ((b) 3 0))",
      "(see 1 (((((((",
      "(see 1 ((p \"Oth)er\" 3) 2 2 0 0 0 0) ((F) 3 3) ((G) 4 4) ((P) 5 5) ((B) 2 2))",
  };
  for (const char* text : texts) {
    receive("(sense_body 1 (view_mode high normal) (stamina 7950 1) (speed 0 -20) (head_angle 0))");
    receive(text);
    update();
    VecPosition pos = wm.getAgentGlobalPosition();
    EXPECT_TRUE(std::isfinite(pos.getX()) && std::isfinite(pos.getY())) << text;
    EXPECT_TRUE(std::isfinite(coachview::getBallPos(view()).getX())) << text;
  }
}
