// A player's perception: its own visual and body messages and its teammates' spoken messages
// turned into global positions, velocities and confidences in the reception state. The server
// sends these messages to players only; a coach never runs this code.

#include "worldmodel/WorldModel.h"

bool WorldModel::setCommOffsideX(double dX, Time time) {
  mRecv.m_dCommOffsideX = dX;
  mRecv.m_timeCommOffsideX = time;
  publish(false);
  return true;
}
