// include roots: worldmodel soccer geometry runtime
// Must compile: the control for ReceptionWriteMismatch.cpp, the same write inside a
// ReceptionWrite, whose end publishes it.
#include "worldmodel/WorldModel.h"

void setPlayModeInAWrite(WorldModel& wm) {
  ReceptionWrite write(wm);
  write.state().playMode = PM_PLAY_ON;
}
