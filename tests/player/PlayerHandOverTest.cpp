// A player's visual messages are the update path of the two sections a coach never writes: the
// field marks and the table of players seen without their number. Written through it, they must
// reach the reader, and the reader's picture must equal a whole copy of the reception state
// (the coach's sections: tests/worldmodel/WorldStateHandOverTest.cpp).
#include <functional>
#include <vector>

#include "PlayerTestSupport.h"
#include "worldmodel/StatePicture.h"
#include "worldmodel/WorldUpdate.h"

namespace {

using statepicture::picture;

// Fixture for the two sections a visual message updates; each test runs through the player's own
// world model `wm`.
class PlayerHandOver : public PlayerWorldModelTest {
 protected:
  // Takes a fresh whole copy of the reception state and compares its picture with the reader's
  // view, so any section the view failed to take over shows up as a mismatch.
  void expectViewIsWholeCopy() {
    const WorldState whole = wm.handOver().getStateForUpdate();
    EXPECT_EQ(picture(wm.handOver().getView()), picture(whole));
  }
};

// One row per section: the section whose version must rise, a label for the trace, the write that
// feeds a see text through the update chain, and the check that its effect reached the reader.
struct VisualWrite {
  WorldState::SectionT section;
  const char* strPath;
  std::function<void(PlayerWorldModel&)> write;
  std::function<bool(const PlayerWorldModel&)> arrived;
};

const std::vector<VisualWrite>& visualWrites() {
  static const std::vector<VisualWrite> writes{
      {WorldState::SECTION_MARKS, "a visual message",
       [](PlayerWorldModel& wm) {
         wm.handOver().setLastSeeMessage("(see 12 ((f c) 22.4 -3) ((l r) 40.5 -80))");
         // The text and its time are both set before `updateAll`, which then runs the visual
         // update on that text.
         worldupdate::setTimeLastSeeMessage(wm.handOver(), Time(12, 0));
         wm.updateAll();
       },
       [](const PlayerWorldModel& wm) {
         return wm.handOver().getView().getTimeLastSeenByMe(OBJECT_FLAG_C) == Time(12, 0) &&
                wm.handOver().getView().getTimeLastSeenByMe(OBJECT_LINE_R) == Time(12, 0);
       }},
      {WorldState::SECTION_UNKNOWN_PLAYERS, "a visual message with a player without number",
       [](PlayerWorldModel& wm) {
         wm.handOver().setLastSeeMessage(
             "(see 13 ((f c) 22.4 -3) ((l r) 40.5 -80) ((p \"Other\") 30 10))");
         worldupdate::setTimeLastSeeMessage(wm.handOver(), Time(13, 0));
         wm.updateAll();
       },
       [](const PlayerWorldModel& wm) {
         // The `(p "Other")` entry has no number, so it is expected as the table's single entry:
         // an unknown opponent stamped cycle 13.
         const WorldState::UnknownPlayerTable& table = wm.handOver().getView().getUnknownPlayers();
         return table.iNrUnknownPlayers == 1 &&
                table.UnknownPlayers[0].getType() == OBJECT_OPPONENT_UNKNOWN &&
                table.UnknownPlayers[0].getTimeLastSeenByMe() == Time(13, 0);
       }},
  };
  return writes;
}

TEST_F(PlayerHandOver, AVisualMessageReachesTheReaderAndTheViewEqualsAWholeCopy) {
  for (const VisualWrite& row : visualWrites()) {
    SCOPED_TRACE(row.strPath);
    // Version taken before the write. After `refreshView` it must be larger, proving the write
    // bumped the section.
    std::uint64_t iBefore = wm.handOver().getView().getSectionVersion(row.section);
    row.write(wm);
    wm.handOver().refreshView();
    EXPECT_TRUE(row.arrived(wm));
    EXPECT_GT(wm.handOver().getView().getSectionVersion(row.section), iBefore);
    expectViewIsWholeCopy();
  }
}

TEST_F(PlayerHandOver, AVisualMessageWithoutUnknownPlayersLeavesTheirTableAlone) {
  // Row 0 brings only marks, and the next cycle places a numbered opponent, so no unknown player
  // ever enters and that section's version stays at zero.
  visualWrites()[0].write(wm);
  cycle(14, {{OBJECT_OPPONENT_9, VecPosition(17, -4)}});
  wm.handOver().refreshView();
  EXPECT_EQ(
      wm.handOver().getStateForUpdate().getSectionVersion(WorldState::SECTION_UNKNOWN_PLAYERS), 0u);
  expectViewIsWholeCopy();
}

}  // namespace
