// include roots: worldmodel soccer geometry runtime
// Must NOT compile: the reception copy is written only through a ReceptionWrite. The world
// model is no friend of the copy, so its update operations stand where this function stands:
// one that reaches for the copy without opening a write does not build.
#include "worldmodel/WorldModel.h"

void setPlayModeWithoutAWrite(ReceptionCopy& reception) {
  reception.mState.playMode = PM_PLAY_ON;
}
