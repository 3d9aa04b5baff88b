// The hand-over copies the state by sections, each only when it was written since the last
// copy. Whatever was written and however often it was published, the reader's picture must
// equal a whole copy of the reception state, and a write through any section's update path
// must reach the reader.
#include <functional>
#include <string>

#include "support/TranscriptLines.h"
#include "worldmodel/CoachMessages.h"
#include "worldmodel/StatePicture.h"
#include "worldmodel/WorldModelTestSupport.h"
#include "worldmodel/WorldUpdate.h"

namespace {

using statepicture::picture;

// ------------------------------------------------------------------ each section's update path

// The world model of shirt 5 of the left team.
class HandOver : public WorldModelTest {
 protected:
  HandOver() {
    wm.setTeamName("Vorlaxa");
    worldupdate::setSide(wm, SIDE_LEFT);
    worldupdate::setAgentObjectType(wm, OBJECT_TEAMMATE_5);
    worldupdate::setPlayerNumber(wm, 5);
    wm.refreshView();
  }

  // The reader's picture equals a whole copy of the reception state.
  void expectViewIsWholeCopy() {
    const WorldState whole = wm.getStateForUpdate();
    EXPECT_EQ(picture(wm.getView()), picture(whole));
  }
};

struct SectionWrite {
  WorldState::SectionT section;
  const char* strPath;
  // Writes through the section's update path; empty when no update operation writes it.
  std::function<void(WorldModel&)> write;
  // Whether the reader's view shows the write.
  std::function<bool(const WorldModel&)> arrived;
};

const std::vector<SectionWrite>& sectionWrites() {
  static const std::vector<SectionWrite> writes{
      // Only a player's visual messages write the field marks and the unknown players
      // (tests/player/PlayerHandOverTest.cpp); no update operation of this library does.
      {WorldState::SECTION_MARKS, "a player's visual message", {}, {}},
      {WorldState::SECTION_UNKNOWN_PLAYERS,
       "a player's visual message with a player without number",
       {},
       {}},
      {WorldState::SECTION_TYPES, "a player_type message",
       [](WorldModel& wm) {
         worldupdate::processNewHeteroPlayer(wm, 7, 1.1, 50, 0.45, 6, 0.007, 0.3, 0.8, 0.1, 40, 0.9,
                                             0.7);
       },
       [](const WorldModel& wm) {
         HeteroPlayerSettings type = wm.getView().getInfoHeteroPlayer(7);
         return type.dPlayerSpeedMax == 1.1 && type.dEffortMin == 0.7;
       }},
      {WorldState::SECTION_MOVING, "a global view",
       [](WorldModel& wm) {
         worldupdate::processSeeGlobalInfo(wm, OBJECT_OPPONENT_9, Time(12, 0), VecPosition(17, -4),
                                           VecPosition(0.5, 0.25), 30, 10);
         worldupdate::setTimeLastSeeGlobalMessage(wm, Time(12, 0));
       },
       [](const WorldModel& wm) {
         return wm.getView().getGlobalPosition(OBJECT_OPPONENT_9) == VecPosition(17, -4) &&
                wm.getView().getGlobalNeckAngle(OBJECT_OPPONENT_9) == 40;
       }},
  };
  return writes;
}

const SectionWrite* findWrite(WorldState::SectionT section) {
  for (const SectionWrite& row : sectionWrites())
    if (row.section == section) return &row;
  return nullptr;
}

std::uint64_t versionOf(const WorldState& s, WorldState::SectionT section) {
  return s.getSectionVersion(section);
}

TEST_F(HandOver, AWriteThroughEachSectionsPathReachesTheReaderAndTheViewEqualsAWholeCopy) {
  for (int i = 0; i < WorldState::kSectionCount; ++i) {
    auto section = static_cast<WorldState::SectionT>(i);
    const SectionWrite* row = findWrite(section);
    if (row == nullptr) {
      ADD_FAILURE() << "section " << i << " has no row in sectionWrites()";
      continue;
    }
    SCOPED_TRACE(row->strPath);
    if (!row->write) continue;
    std::uint64_t iBefore = versionOf(wm.getView(), section);
    row->write(wm);
    wm.refreshView();
    EXPECT_TRUE(row->arrived(wm));
    EXPECT_GT(versionOf(wm.getView(), section), iBefore);
    expectViewIsWholeCopy();
  }
}

TEST_F(HandOver, NoOtherUpdateOperationWritesTheUnknownPlayers) {
  // Only a player's visual message with players seen without their number writes the table,
  // so no other hand-over copies it; a writer added later needs its own row in sectionWrites().
  for (const SectionWrite& row : sectionWrites())
    if (row.write && row.section != WorldState::SECTION_UNKNOWN_PLAYERS) row.write(wm);
  wm.refreshView();
  EXPECT_EQ(versionOf(wm.getStateForUpdate(), WorldState::SECTION_UNKNOWN_PLAYERS), 0u);
  expectViewIsWholeCopy();
}

TEST_F(HandOver, PublicationsWithoutSectionWritesKeepTheViewEqualToAWholeCopy) {
  // Every section written once, then publications that write the small part only: a referee
  // message, a think, a hear; each taken by the reader at once or only after the next.
  for (const SectionWrite& row : sectionWrites())
    if (row.write) row.write(wm);
  wm.refreshView();
  const std::function<void()> smallWrites[] = {
      [&] { worldupdate::processRefereeMessage(wm, REFC_GOAL_LEFT, Time(13, 0)); },
      [&] { worldupdate::processRecvThink(wm, true); },
      [&] { worldupdate::setTimeLastHearMessage(wm, Time(13, 1)); },
  };
  for (const auto& smallWrite : smallWrites) {
    smallWrite();
    wm.refreshView();
    expectViewIsWholeCopy();
  }
  smallWrites[0]();
  smallWrites[2]();
  wm.refreshView();
  expectViewIsWholeCopy();
  EXPECT_EQ(wm.getView().timeLastHearMessage, Time(13, 1));
  EXPECT_EQ(wm.getView().iGoalDiff, 2);
}

TEST_F(HandOver, WritesBetweenTwoTakesAllReachTheReader) {
  // The reader misses publications: the shared copy has moved on by several versions of
  // several sections when the reader takes it.
  applyView(20, {{OBJECT_BALL, VecPosition(3, 4)}});
  worldupdate::processNewHeteroPlayer(wm, 2, 1.0, 45, 0.4, 5, 0.006, 0.3, 0.7, 0.1, 50, 1.0, 0.6);
  applyView(21, {{OBJECT_BALL, VecPosition(5, 6)}});
  wm.refreshView();
  EXPECT_EQ(wm.getView().getGlobalPosition(OBJECT_BALL), VecPosition(5, 6));
  EXPECT_EQ(wm.getView().getInfoHeteroPlayer(2).dPlayerSpeedMax, 1.0);
  expectViewIsWholeCopy();
}

// ------------------------------------------------------------------ a global view applied whole

// An online coach's world model on the left, reading its view as the reception thread does.
struct CoachModel {
  ServerSettings ss;
  PlayerSettings ps;
  WorldModel wm{&ss, &ps, nullptr};
  CoachModel() {
    ps.setServerTimeOut(1);
    wm.setTeamName("Vorlaxa");
    worldupdate::setSide(wm, SIDE_LEFT);
    worldupdate::setPlayerNumber(wm, 0);
  }
};

TEST(HandOverGlobalView, AViewAppliedWholePublishesThePictureOfTheObjectByObjectPath) {
  // The recorded views one after another (the same cycle repeated among them), then views with
  // values left out, unknown names and players that vanish from the view.
  std::vector<std::string> views = transcriptLines("online-coach.txt", "(see_global ");
  ASSERT_FALSE(views.empty());
  views.push_back(
      "(see_global 300 ((b) 1.5 -3.25) ((p \"Vorlaxa\" 3) 5 6 1 2) ((x) 1 1) "
      "((p \"Other\" 14) 2 2) ((p \"Other\" 4) 7 8 0.00001 0 90 -100 t))");
  views.push_back("(see_global 300 ((b) 2 2 0.5 0.5))");
  views.push_back("(see_global 320 ((p \"Vorlaxa\" 3) 6 6 0 0 10 10))");

  CoachModel byObject;  // the update path the receiver took object by object
  CoachModel whole;     // the view applied in one call, inside the message's batch
  CoachModel alone;     // the same call without a batch around it
  for (const std::string& strView : views) {
    SCOPED_TRACE(strView);
    GlobalView view;
    readGlobalView(strView.c_str(), "Vorlaxa", &view);
    {
      WorldModel::UpdateBatch batch(byObject.wm);
      Time time = byObject.wm.getStateForUpdate().getCurrentTime();
      time.updateTime(view.iCycle);
      for (const GlobalViewObject& o : view)
        worldupdate::processSeeGlobalInfo(byObject.wm, o.o, time, o.pos, o.vel, o.angBody,
                                          o.angNeck);
      worldupdate::setTimeLastSeeGlobalMessage(byObject.wm, time);
    }
    {
      WorldModel::UpdateBatch batch(whole.wm);
      EXPECT_TRUE(worldupdate::applyGlobalView(whole.wm, view));
    }
    EXPECT_TRUE(worldupdate::applyGlobalView(alone.wm, view));

    // Each view is news that wakes the reader, and each reader takes the same picture.
    EXPECT_TRUE(byObject.wm.waitForNewInformation());
    EXPECT_TRUE(whole.wm.waitForNewInformation());
    EXPECT_TRUE(alone.wm.waitForNewInformation());
    const std::string strExpected = picture(byObject.wm.getView());
    EXPECT_EQ(strExpected, picture(whole.wm.getView()));
    EXPECT_EQ(strExpected, picture(alone.wm.getView()));
  }
  EXPECT_EQ(Time(320, 0), alone.wm.getView().getCurrentTime());
  EXPECT_EQ(VecPosition(7, 8), alone.wm.getView().getGlobalPosition(OBJECT_OPPONENT_4));
  EXPECT_EQ(VecPosition(0, 0), alone.wm.getView().getGlobalVelocity(OBJECT_OPPONENT_4));
  EXPECT_EQ(-10, alone.wm.getView().getGlobalNeckAngle(OBJECT_OPPONENT_4));
}

// ------------------------------------------------------------------ the state's own copy

TEST(WorldStateCopy, CopiesExactlyTheSectionsEditedSinceAndEqualsAWholeCopy) {
  using Edit = std::function<void(WorldState&)>;
  const std::pair<WorldState::SectionT, Edit> edits[] = {
      {WorldState::SECTION_MARKS,
       [](WorldState& s) { s.editMarks().Flags[3].setTimeLastSeenByMe(Time(4, 0)); }},
      {WorldState::SECTION_UNKNOWN_PLAYERS,
       [](WorldState& s) { s.editUnknownPlayers().iNrUnknownPlayers = 2; }},
      {WorldState::SECTION_TYPES, [](WorldState& s) { s.editTypes().pt[17].dKickRand = 0.25; }},
      {WorldState::SECTION_MOVING,
       [](WorldState& s) { s.editMoving().Ball.setGlobalPosition(VecPosition(1, 1), Time(4, 0)); }},
      // The mutable lookups mark the section of the record they return.
      {WorldState::SECTION_MARKS,
       [](WorldState& s) { s.getObjectPtrFromType(OBJECT_LINE_T)->setTimeLastHeard(Time(5, 0)); }},
      {WorldState::SECTION_MOVING,
       [](WorldState& s) { s.getObjectPtrFromType(OBJECT_BALL)->setTimeLastHeard(Time(5, 0)); }},
      {WorldState::SECTION_MOVING,
       [](WorldState& s) { s.getDynamicPtrFromType(OBJECT_TEAMMATE_2)->deleteInfo(); }},
      {WorldState::SECTION_MOVING,
       [](WorldState& s) { s.getPlayerPtrFromType(OBJECT_OPPONENT_3)->setIsGoalie(true); }},
  };
  WorldState source;
  WorldState copy = source;
  for (const auto& [section, edit] : edits) {
    SCOPED_TRACE(section);
    edit(source);
    source.timeLastHearMessage = source.timeLastHearMessage + 1;  // the small part, always
    EXPECT_EQ(copy.copyChangedFrom(source), 1);
    EXPECT_EQ(picture(copy), picture(source));
    EXPECT_EQ(copy.copyChangedFrom(source), 0);
    EXPECT_EQ(picture(copy), picture(source));
  }
}

TEST(WorldStateCopy, LookupsThatFindNoRecordMarkNothing) {
  WorldState s;
  const std::string before = picture(s);
  EXPECT_EQ(s.getObjectPtrFromType(OBJECT_ILLEGAL), nullptr);
  EXPECT_EQ(s.getPlayerPtrFromType(OBJECT_BALL), nullptr);
  EXPECT_EQ(s.getDynamicPtrFromType(OBJECT_FLAG_C), nullptr);
  EXPECT_EQ(picture(s), before);
}

}  // namespace
