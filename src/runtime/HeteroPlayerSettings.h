#pragma once

// The parameters of one heterogeneous player type as the server announces it in a
// player_type message. The first eleven fields are the message's values in the order they
// are read; dMaximalKickDist is this type's player size + kickable margin + the server's
// ball size, filled in when the type is stored; dSpeed is left to whoever needs it.
class HeteroPlayerSettings {
 public:
  double dPlayerSpeedMax = 0.0;
  double dStaminaIncMax = 0.0;
  double dPlayerDecay = 0.0;
  double dInertiaMoment = 0.0;
  double dDashPowerRate = 0.0;
  double dPlayerSize = 0.0;
  double dKickableMargin = 0.0;
  double dKickRand = 0.0;
  double dExtraStamina = 0.0;
  double dEffortMax = 0.0;
  double dEffortMin = 0.0;
  double dMaximalKickDist = 0.0;
  double dSpeed = 0.0;
};
