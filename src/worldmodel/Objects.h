#pragma once

#include <iosfwd>

#include "geometry/Geometry.h"
#include "soccer/SoccerTypes.h"
#include "soccer/Time.h"

// The records the world model keeps per field object: what is known of the object and the
// server time at which each piece was learned. Confidence derives from those times: a datum is
// worth 1 when current and loses 0.01 per cycle of age.
//
// Every record is a plain value: copying one copies its whole knowledge, which is how the world
// model hands a complete picture from the reception thread to the reader.

// Stamina, effort and recovery of the client's own player.
class Stamina {
 public:
  // A negative stamina is stored as 0; effort and recovery are clamped into [0, 1].
  Stamina(double dSta = 4000.0, double dEff = 1.0, double dRec = 1.0);

  double getStamina() const { return m_dStamina; }
  // A negative value stores 0 and gives false.
  bool setStamina(double d);
  double getEffort() const { return m_dEffort; }
  // A value outside [0, 1] stores the nearer bound and gives false.
  bool setEffort(double d);
  double getRecovery() const { return m_dRecovery; }
  bool setRecovery(double d);

  // Judged on the stamina left above the level where recovery starts to decay.
  TiredNessT getTiredNess(double dRecDecThr, double dStaminaMax) const;

  // "(sta:S, eff:E, rec: R)" and a line end.
  void show(std::ostream& os) const;

 private:
  double m_dStamina;
  double m_dEffort;
  double m_dRecovery;
};

// Identity, sighting times and positions of any field object. The plain setters that every
// global view calls for every record are defined in the class, as the getters are.
class Object {
 public:
  virtual ~Object() = default;

  virtual void show(std::ostream& os) const = 0;

  bool setType(ObjectT o);
  ObjectT getType() const { return objectType; }

  bool setRelativePosition(VecPosition v, Time time) {
    posRelative = v;
    timeRelativePosition = time;
    return true;
  }
  // Stores the polar pair (distance, direction) as a vector.
  bool setRelativePosition(double dDist, AngDeg ang, Time time);
  VecPosition getRelativePosition() const { return posRelative; }
  double getRelativeDistance() const;
  // Direction of the relative position, normalised to [-180, 180].
  AngDeg getRelativeAngle() const;
  bool setTimeRelativePosition(Time time);
  Time getTimeRelativePosition() const { return timeRelativePosition; }

  bool setGlobalPosition(VecPosition p, Time time) {
    posGlobal = p;
    timeGlobalPosition = time;
    return true;
  }
  VecPosition getGlobalPosition() const { return posGlobal; }
  bool setTimeGlobalPosition(Time time);
  Time getTimeGlobalPosition() const { return timeGlobalPosition; }

  bool setGlobalPositionLastSee(VecPosition p, Time time) {
    posGlobalLastSee = p;
    timeGlobalPosDerivedFromSee = time;
    return true;
  }
  VecPosition getGlobalPositionLastSee() const { return posGlobalLastSee; }
  bool setTimeGlobalPosDerivedFromSee(Time time);
  Time getTimeGlobalPosDerivedFromSee() const { return timeGlobalPosDerivedFromSee; }

  bool setTimeLastSeenByMe(Time time) {
    timeLastSeenByMe = time;
    return true;
  }
  Time getTimeLastSeenByMe() const { return timeLastSeenByMe; }
  bool setTimeLastSeenByTeammate(Time time);
  Time getTimeLastSeenByTeammate() const { return timeLastSeenByTeammate; }
  bool setTimeLastHeard(Time time);
  Time getTimeLastHeard() const { return timeLastHeard; }

  // Forgets both sightings, so that the confidence drops to 0.
  bool deleteInfo();
  // The later of the two sightings; a tie goes to the own one.
  Time getTimeLastSeen() const;
  // Whether the own sighting is at least as recent as a teammate's report.
  bool amIFonteDaInformacao() const;
  // 1 at the moment of the last sighting, 0.01 less per cycle since, 0 from 100 cycles on;
  // 0 for a record never seen and for a sighting that lies after `time`.
  double getConfidence(Time time) const;

 protected:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;

  ObjectT objectType = OBJECT_ILLEGAL;
  Time timeLastSeenByMe;
  Time timeLastSeenByTeammate;
  Time timeLastHeard;
  VecPosition posGlobal;
  Time timeGlobalPosition;
  VecPosition posRelative;
  Time timeRelativePosition;
  VecPosition posGlobalLastSee;
  Time timeGlobalPosDerivedFromSee;
};

// Flags, lines and goals: their place is fixed by the field.
class FixedObject : public Object {
 public:
  void show(std::ostream& os) const override;

  using Object::getGlobalPosition;
  // Where the field puts this record's flag or goal, seen from `s` (the goal width moves the
  // goal-post flags); (-1000, -1000) for a record of another type.
  VecPosition getGlobalPosition(SideT s, double dGoalWidth) const;
  // The fixed direction of this record's line seen from `s`; -1000 for any other type.
  AngDeg getGlobalAngle(SideT s) const;
};

// The moving objects: velocity and the change information an observer derives.
class DynamicObject : public Object {
 public:
  // A velocity shorter than 0.0001 is stored as exactly (0, 0).
  bool setGlobalVelocity(VecPosition v, Time time);
  VecPosition getGlobalVelocity() const { return vecGlobalVelocity; }
  double getSpeed() const;
  bool setTimeGlobalVelocity(Time time);
  Time getTimeGlobalVelocity() const { return timeGlobalVelocity; }

  bool setRelativeDistanceChange(double d, Time time);
  double getRelativeDistanceChange() const { return dRelativeDistanceChange; }
  bool setRelativeAngleChange(double d, Time time);
  double getRelativeAngleChange() const { return dRelativeAngleChange; }
  bool setTimeChangeInformation(Time time) {
    timeChangeInformation = time;
    return true;
  }
  Time getTimeChangeInformation() const { return timeChangeInformation; }

  bool setGlobalVelocityLastSee(VecPosition v);
  VecPosition getGlobalVelocityLastSee() const { return vecGlobalVelocityLastSee; }
  bool setDistanciaObservador(double d);
  double getDistanciaObservador() const { return distanciaObservador; }

 protected:
  DynamicObject() = default;
  DynamicObject(const DynamicObject&) = default;
  DynamicObject& operator=(const DynamicObject&) = default;

  VecPosition vecGlobalVelocity;
  Time timeGlobalVelocity;
  double dRelativeDistanceChange = UnknownDoubleValue;
  double dRelativeAngleChange = UnknownDoubleValue;
  Time timeChangeInformation;
  VecPosition vecGlobalVelocityLastSee;
  double distanciaObservador = UnknownDoubleValue;
};

class BallObject : public DynamicObject {
 public:
  void show(std::ostream& os) const override;
};

// A player: orientation, identity, goalie flag, heterogeneous type, tackle and arm.
class PlayerObject : public DynamicObject {
 public:
  bool setRelativeBodyAngle(AngDeg ang, Time time);
  AngDeg getRelativeBodyAngle() const { return angRelativeBodyAngle; }
  bool setRelativeNeckAngle(AngDeg ang, Time time);
  AngDeg getRelativeNeckAngle() const { return angRelativeNeckAngle; }
  bool setTimeRelativeAngles(Time time);
  Time getTimeRelativeAngles() const { return timeRelativeAngles; }

  bool setGlobalBodyAngle(AngDeg ang, Time time) {
    angGlobalBodyAngle = ang;
    timeGlobalAngles = time;
    return true;
  }
  AngDeg getGlobalBodyAngle() const { return angGlobalBodyAngle; }
  bool setGlobalNeckAngle(AngDeg ang, Time time) {
    angGlobalNeckAngle = ang;
    timeGlobalAngles = time;
    return true;
  }
  AngDeg getGlobalNeckAngle() const { return angGlobalNeckAngle; }
  bool setTimeGlobalAngles(Time time);
  Time getTimeGlobalAngles() const { return timeGlobalAngles; }
  bool setGlobalBodyAngleLastSee(AngDeg ang);
  AngDeg getGlobalBodyAngleLastSee() const { return angGlobalBodyAngleLastSee; }

  // The players this record may stand for while its identity is unknown.
  bool setPossibleRange(ObjectT objMin, ObjectT objMax);
  ObjectT getMinRange() const { return objRangeMin; }
  ObjectT getMaxRange() const { return objRangeMax; }
  // Players are laid on one line: teammates 0..10, opponents after them (bTeammatesFirst) or
  // before them. True when `obj` lies between the two bounds on that line, both included;
  // false for anything that is not a player with a shirt number.
  bool isInRange(ObjectT obj, bool bTeammatesFirst) const;

  bool setIsKnownPlayer(bool b) {
    isKnownPlayer = b;
    return true;
  }
  bool getIsKnownPlayer() const { return isKnownPlayer; }
  bool setIsGoalie(bool b);
  bool getIsGoalie() const { return isGoalie; }
  bool setHeteroPlayerType(int iType);
  int getHeteroPlayerType() const { return iHeteroPlayerType; }

  bool setTimeTackle(Time time);
  Time getTimeTackle() const { return m_timeTackle; }
  bool setGlobalArm(AngDeg ang, Time time);
  AngDeg getGlobalArm() const { return m_angGlobalArm; }
  bool setTimeGlobalArm(Time time);
  Time getTimeGlobalArm() const { return m_timeGlobalArm; }

  void show(std::ostream& os) const override;
  virtual void show(const char* strTeamName, std::ostream& os) const;

 protected:
  bool isKnownPlayer = false;
  ObjectT objRangeMin = OBJECT_ILLEGAL;
  ObjectT objRangeMax = OBJECT_ILLEGAL;
  bool isGoalie = false;
  AngDeg angGlobalBodyAngle = UnknownAngleValue;
  AngDeg angGlobalNeckAngle = UnknownAngleValue;
  AngDeg angGlobalBodyAngleLastSee = UnknownAngleValue;
  Time timeGlobalAngles;
  int iHeteroPlayerType = 0;
  Time m_timeTackle;
  AngDeg m_angGlobalArm = UnknownAngleValue;
  Time m_timeGlobalArm;
  AngDeg angRelativeBodyAngle = UnknownAngleValue;
  AngDeg angRelativeNeckAngle = UnknownAngleValue;
  Time timeRelativeAngles;
};

// The client's own player. A coach has none: its record stays unfilled for the whole run.
class AgentObject : public PlayerObject {
 public:
  // Stamina starts at dStaminaMax (0 if negative), effort and recovery at 1.
  explicit AgentObject(double dStaminaMax = 4000.0);

  ViewAngleT getViewAngle() const { return viewAngle; }
  bool setViewAngle(ViewAngleT va);
  ViewQualityT getViewQuality() const { return viewQuality; }
  bool setViewQuality(ViewQualityT vq);
  Stamina getStamina() const { return stamina; }
  bool setStamina(Stamina sta);
  VecPosition getSpeedRelToNeck() const { return velSpeedRelToNeck; }
  bool setSpeedRelToNeck(VecPosition v);
  AngDeg getBodyAngleRelToNeck() const { return angBodyAngleRelToNeck; }
  bool setBodyAngleRelToNeck(AngDeg ang);
  VecPosition getPositionDifference() const { return posPositionDifference; }
  bool setPositionDifference(VecPosition p);
  bool getArmMovable() const { return m_bArmMovable; }
  bool setArmMovable(bool b);
  int getArmExpires() const { return m_iArmExpires; }
  bool setArmExpires(int i);
  VecPosition getGlobalArmPosition() const { return m_posGlobalArm; }
  bool setGlobalArmPosition(VecPosition p);
  int getTackleExpires() const { return m_iTackleExpires; }
  bool setTackleExpires(int i);

  using PlayerObject::setGlobalNeckAngle;
  // Sets the neck direction and turns the body with it, keeping the body's angle relative to
  // the neck.
  bool setGlobalNeckAngle(AngDeg ang);

  void show(std::ostream& os) const override;
  void show(const char* strTeamName, std::ostream& os) const override;

 private:
  ViewAngleT viewAngle = VA_NORMAL;
  ViewQualityT viewQuality = VQ_HIGH;
  Stamina stamina;
  VecPosition velSpeedRelToNeck;
  AngDeg angBodyAngleRelToNeck = UnknownAngleValue;
  VecPosition posPositionDifference;
  bool m_bArmMovable = false;
  int m_iArmExpires = 0;
  VecPosition m_posGlobalArm;
  int m_iTackleExpires = 0;
};
