/*
 * Tests the lab's command queues and object tags. MessagingQueue is a first-in-first-out list of
 * texts. CampoExperimento and GlobalGameSettings turn each call into a server command text and
 * append it to their own queue, in call order. The CampoExperimento tests check that nothing
 * reaches the scripted server of LabWorld, since the texts are only queued. ObjectTagger maps
 * string tags to lists of objects, matching tags exactly, and copies of it and of the queue are
 * independent of the original.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LabTestSupport.h"
#include "lab/CampoExperimento.h"
#include "lab/GlobalGameSettings.h"
#include "lab/MessagingQueue.h"
#include "lab/ObjectTagger.h"

namespace {

using Texts = std::vector<std::string>;

TEST(MessagingQueueTest, FirstInFirstOutAndCopiesAreIndependent) {
  MessagingQueue q;
  q.push("a");
  q.push("b");
  // The copy is taken while the queue holds "a" and "b", so the later pop and push change only q.
  MessagingQueue copy = q;
  q.pop();
  q.push("c");
  EXPECT_EQ((Texts{"b", "c"}), q.AsMessageVector());
  EXPECT_EQ((Texts{"a", "b"}), copy.AsMessageVector());
  EXPECT_EQ("a", copy.front());
  EXPECT_EQ("b", copy.back());
  copy.clear();
  EXPECT_TRUE(copy.empty());
}

struct MoveCase {
  ObjectT o;  // OBJECT_BALL: a ball move
  VecPosition pos;
  const char* strExpected;
};

class CampoExperimentoTest : public ::testing::TestWithParam<MoveCase> {
 protected:
  labtest::LabWorld world;
};

TEST_P(CampoExperimentoTest, QueuesTheMoveText) {
  CampoExperimento campo(&world.wm);
  // Only OBJECT_BALL takes the ball move; every other object, even a flag, goes through the player
  // move.
  if (GetParam().o == OBJECT_BALL)
    campo.PosicionaBola(GetParam().pos);
  else
    campo.PosicionaJogador(GetParam().o, GetParam().pos);
  EXPECT_EQ((Texts{GetParam().strExpected}), campo.MessageQueue().AsMessageVector());
  // Reading the scripted server finds nothing, so the move was queued but never sent.
  EXPECT_TRUE(world.sent().empty());  // only queued
}

// Teammate 7 is named with the own team "Vorlaxa" and opponent 11 with "Other". OBJECT_FLAG_C,
// which is no player, yields "Other" with number -1. A plain position gets the bracketed tail of
// zeros.
INSTANTIATE_TEST_SUITE_P(
    Moves, CampoExperimentoTest,
    ::testing::Values(MoveCase{OBJECT_TEAMMATE_7, VecPosition(-3, 12.5),
                               "(move (player Vorlaxa 7) -3.000000 12.500000 [0 [0.0 0.0]])"},
                      MoveCase{OBJECT_OPPONENT_11, VecPosition(52.5, -34),
                               "(move (player Other 11) 52.500000 -34.000000 [0 [0.0 0.0]])"},
                      MoveCase{OBJECT_BALL, VecPosition(10, 0),
                               "(move (ball) 10.000000 0.000000 [0 [0.0 0.0]])"},
                      MoveCase{OBJECT_FLAG_C, VecPosition(1, 1),
                               "(move (player Other -1) 1.000000 1.000000 [0 [0.0 0.0]])"}));

// A body direction, a ball set rolling and a play-mode change, in the forms the real server
// takes, queued in call order with the moves.
TEST(CampoExperimentoScenarioTest, QueuesBodyVelocityAndPlayModeTexts) {
  labtest::LabWorld world;
  CampoExperimento campo(&world.wm);
  // With a body direction the player text becomes x, y, 180 and then "0 0" instead of the
  // bracketed tail.
  campo.PosicionaJogador(OBJECT_TEAMMATE_9, VecPosition(36, -2.5), 180);
  // With a velocity the ball text holds x, y, a 0 direction and then vx 1.2 and vy -0.4.
  campo.PosicionaBola(VecPosition(36.5, -2.5), VecPosition(1.2, -0.4));
  campo.MudaModoDeJogo("free_kick_l");
  EXPECT_EQ((Texts{"(move (player Vorlaxa 9) 36.000000 -2.500000 180.000000 0 0)",
                   "(move (ball) 36.500000 -2.500000 0 1.200000 -0.400000)",
                   "(change_mode free_kick_l)"}),
            campo.MessageQueue().AsMessageVector());
  EXPECT_TRUE(world.sent().empty());
}

TEST(CampoExperimentoCopyTest, CopyCarriesTheQueue) {
  labtest::LabWorld world;
  CampoExperimento campo(&world.wm);
  campo.PosicionaBola(VecPosition(1, 2));
  // The copy is taken after one move, so campo's second move leaves it at size 1 while campo
  // reaches 2.
  CampoExperimento copy = campo;
  campo.PosicionaBola(VecPosition(3, 4));
  EXPECT_EQ(1u, copy.MessageQueue().size());
  EXPECT_EQ(2u, campo.MessageQueue().size());
}

TEST(GlobalGameSettingsTest, QueuesTheFixedTextsInCallOrder) {
  GlobalGameSettings g;
  g.RecoverStamina();
  g.GameModePlayOn();
  g.GameModeFreeKickLeft();
  EXPECT_EQ((Texts{"(recover)", "(change_mode play_on)", "(change_mode free_kick_l)"}),
            g.MessageQueue().AsMessageVector());
}

TEST(ObjectTaggerTest, OneTagManyObjectsKeepTaggingOrder) {
  ObjectTagger t;
  t.Tag("Others", OBJECT_OPPONENT_10);
  t.Tag("Others", OBJECT_OPPONENT_8);
  t.Tag("Others", OBJECT_OPPONENT_9);
  EXPECT_EQ((std::vector<ObjectT>{OBJECT_OPPONENT_10, OBJECT_OPPONENT_8, OBJECT_OPPONENT_9}),
            t.GetTagged("Others"));
  EXPECT_EQ(OBJECT_OPPONENT_10, t.GetSingle("Others"));
  // Untag returns how many objects it removed: all three under "Others".
  EXPECT_EQ(3u, t.Untag("Others"));
  EXPECT_FALSE(t.IsTagged("Others"));
  EXPECT_TRUE(t.GetTagged("Others").empty());
  EXPECT_TRUE(t.empty());
}

TEST(ObjectTaggerTest, GetAllListsEachObjectOnceInObjectOrder) {
  ObjectTagger t;
  t.Tag("Recebedor", OBJECT_TEAMMATE_3);
  t.Tag("Adversario", OBJECT_OPPONENT_5);
  t.Tag("Cobrador", OBJECT_TEAMMATE_2);
  // A repeated tag keeps both entries, so GetTagged gives 2, but GetAll lists OBJECT_OPPONENT_5
  // once, in object order rather than tagging order.
  t.Tag("Adversario", OBJECT_OPPONENT_5);
  EXPECT_EQ((std::vector<ObjectT>{OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_3, OBJECT_OPPONENT_5}),
            t.GetAll());
  EXPECT_EQ(2u, t.GetTagged("Adversario").size());
}

TEST(ObjectTaggerTest, TagsMatchExactly) {
  ObjectTagger t;
  t.Tag("Cobrador", OBJECT_TEAMMATE_2);
  // A tag that only starts with the asked name must not match it.
  t.Tag("Recebedores", OBJECT_TEAMMATE_4);  // sorts right after "Recebedor"
  EXPECT_FALSE(t.IsTagged("Recebedor"));
  EXPECT_TRUE(t.GetTagged("Recebedor").empty());
  EXPECT_EQ(0u, t.Untag("Recebedor"));
  try {
    t.GetSingle("Recebedor");
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("ObjectTagger::GetSingle() No tag parameter found", e.what());
  }
  // A tagger with no tags at all also throws.
  EXPECT_THROW(ObjectTagger().GetSingle("Cobrador"), std::runtime_error);
}

TEST(ObjectTaggerTest, CopiesAreDeep) {
  ObjectTagger t;
  t.Tag("Focus", OBJECT_BALL);
  ObjectTagger copy = t;
  // Clearing the original leaves the copy's tag in place.
  t.clear();
  EXPECT_TRUE(copy.IsTagged("Focus"));
  EXPECT_FALSE(t.IsTagged("Focus"));
}

}  // namespace
