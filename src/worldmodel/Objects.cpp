/*
 * Implements the per-object records. Stamina keeps its three values in range through its setters,
 * and Object derives recency and confidence from two sighting times. FixedObject looks up its
 * place from the field layout, and DynamicObject and PlayerObject store velocities, angles and
 * identity ranges. Confidence reads a table of 1 - age / 100 that the compiler fills, and a
 * near-zero velocity is stored as exact zero. Most setters store a value and return true; the
 * agent's neck setter also moves the body with it.
 */
#include "worldmodel/Objects.h"

#include <cmath>
#include <ostream>

namespace {

double clampUnit(double d) {
  // Pulls effort and recovery into [0, 1]: 1.3 becomes 1 and -0.2 becomes 0.
  return d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d);
}

// Position of a player on the line that isInRange compares on; -1 for anything else.
int rangeIndex(ObjectT o, bool bTeammatesFirst) {
  if (!SoccerTypes::isKnownPlayer(o)) return -1;
  int i = SoccerTypes::getIndex(o);
  if (SoccerTypes::isTeammate(o)) return i;
  // Teammates keep their index. Opponents shift by 11, either past the teammates (index 3 becomes
  // 14) or before them (index 3 becomes -8).
  return bTeammatesFirst ? i + 11 : i - 11;
}

// The confidence of a sighting by its age in cycles, 1 - age / 100, computed once: the
// division is the dearest step of a confidence, which every query and update asks for.
constexpr int kConfidenceAges = 100;
struct ConfidenceTable {
  double value[kConfidenceAges] = {};
  constexpr ConfidenceTable() {
    // Age 30 holds 0.7; the last entry, age 99, holds 0.01.
    for (int iAge = 0; iAge < kConfidenceAges; ++iAge) value[iAge] = 1.0 - iAge / 100.0;
  }
};
// Built by the compiler, so it is ready before any static object of another unit asks.
constexpr ConfidenceTable kConfidenceByAge;

}  // namespace

// ---------------------------------------------------------------- Stamina

Stamina::Stamina(double dSta, double dEff, double dRec)
    : m_dStamina(dSta < 0.0 ? 0.0 : dSta),
      m_dEffort(clampUnit(dEff)),
      m_dRecovery(clampUnit(dRec)) {}

bool Stamina::setStamina(double d) {
  // The value is stored even when refused: setStamina(-5) stores 0 and returns false.
  m_dStamina = d < 0.0 ? 0.0 : d;
  return d >= 0.0;
}

bool Stamina::setEffort(double d) {
  m_dEffort = clampUnit(d);
  // True only when the value went in unchanged: setEffort(1.2) stores 1 and returns false.
  // setRecovery below follows the same rule.
  return m_dEffort == d;
}

bool Stamina::setRecovery(double d) {
  m_dRecovery = clampUnit(d);
  return m_dRecovery == d;
}

TiredNessT Stamina::getTiredNess(double dRecDecThr, double dStaminaMax) const {
  // The bands count stamina above the recovery-decay level. With threshold 0.3 and maximum 8000
  // that level is 2400, so stamina 3000 leaves 600, which is TIREDNESS_VERY_BAD.
  double dLeft = m_dStamina - dRecDecThr * dStaminaMax;
  if (dLeft < 100) return TIREDNESS_TERRIBLE;
  if (dLeft < 750) return TIREDNESS_VERY_BAD;
  if (dLeft < 1500) return TIREDNESS_BAD;
  if (dLeft < 2250) return TIREDNESS_AVERAGE;
  return TIREDNESS_GOOD;
}

void Stamina::show(std::ostream& os) const {
  os << "(sta:" << m_dStamina << ", eff:" << m_dEffort << ", rec: " << m_dRecovery << ")"
     << std::endl;
}

// ---------------------------------------------------------------- Object

bool Object::setType(ObjectT o) {
  objectType = o;
  return true;
}

bool Object::setRelativePosition(double dDist, AngDeg ang, Time time) {
  // The polar pair becomes a Cartesian vector. getRelativeDistance and getRelativeAngle read it
  // back as magnitude and normalised direction.
  return setRelativePosition(VecPosition(dDist, ang, POLAR), time);
}

double Object::getRelativeDistance() const {
  return posRelative.getMagnitude();
}

AngDeg Object::getRelativeAngle() const {
  return VecPosition::normalizeAngle(posRelative.getDirection());
}

bool Object::setTimeRelativePosition(Time time) {
  timeRelativePosition = time;
  return true;
}

bool Object::setTimeGlobalPosition(Time time) {
  timeGlobalPosition = time;
  return true;
}

bool Object::setTimeGlobalPosDerivedFromSee(Time time) {
  timeGlobalPosDerivedFromSee = time;
  return true;
}

bool Object::setTimeLastSeenByTeammate(Time time) {
  timeLastSeenByTeammate = time;
  return true;
}

bool Object::setTimeLastHeard(Time time) {
  timeLastHeard = time;
  return true;
}

bool Object::deleteInfo() {
  // Only the two sighting times are reset to Time(-1, 0); positions, velocities and timeLastHeard
  // stay as they were.
  timeLastSeenByMe = Time(-1, 0);
  timeLastSeenByTeammate = Time(-1, 0);
  return true;
}

Time Object::getTimeLastSeen() const {
  // The >= gives a tie to the own sighting, the same test amIFonteDaInformacao uses.
  return timeLastSeenByMe >= timeLastSeenByTeammate ? timeLastSeenByMe : timeLastSeenByTeammate;
}

bool Object::amIFonteDaInformacao() const {
  return timeLastSeenByMe >= timeLastSeenByTeammate;
}

double Object::getConfidence(Time time) const {
  // A record with neither sighting set has confidence 0, whatever `time` is.
  if (timeLastSeenByMe.getTime() == -1 && timeLastSeenByTeammate == Time(-1, 0)) return 0.0;
  int iAge = time.getTimeDifference(getTimeLastSeen());
  // A negative age (the sighting lies after `time`) gives 0, and so does an age of 100 cycles
  // or more; in between, the table holds 1 - age / 100 as that expression computes it.
  return iAge >= 0 && iAge < kConfidenceAges ? kConfidenceByAge.value[iAge] : 0.0;
}

// ---------------------------------------------------------------- FixedObject

VecPosition FixedObject::getGlobalPosition(SideT s, double dGoalWidth) const {
  return SoccerTypes::getGlobalPositionFlag(objectType, s, dGoalWidth);
}

AngDeg FixedObject::getGlobalAngle(SideT s) const {
  // Only lines have a fixed direction; every other type gets UnknownAngleValue before the line
  // lookup is reached.
  if (!SoccerTypes::isLine(objectType)) return UnknownAngleValue;
  return SoccerTypes::getGlobalAngleLine(objectType, s);
}

// ---------------------------------------------------------------- DynamicObject

namespace {

// Whether the speed of v lies below EPSILON, as v.getMagnitude() < EPSILON answers it, without
// the square root in the two common cases: a velocity of exactly zero, and a component of at
// least 2^-10 (its rounded square is then at least 2^-20, so the magnitude is at least 2^-10,
// above EPSILON). Anything else, "not a number" included, takes the square root.
bool isBelowEpsilonSpeed(const VecPosition& v) {
  const double x = v.getX(), y = v.getY();
  if (x == 0.0 && y == 0.0) return true;
  constexpr double kSure = 1.0 / 1024.0;
  // Fails the build if EPSILON is raised to 1/1024 or more, where the shortcut on the next line
  // would answer wrongly.
  static_assert(kSure > EPSILON, "a component of kSure is a speed above EPSILON");
  if (std::fabs(x) >= kSure || std::fabs(y) >= kSure) return false;
  return v.getMagnitude() < EPSILON;
}

}  // namespace

bool DynamicObject::setGlobalVelocity(VecPosition v, Time time) {
  // The time is stamped even when the velocity is zeroed. For example, (0.00001, 0) is stored as
  // (0, 0).
  vecGlobalVelocity = isBelowEpsilonSpeed(v) ? VecPosition(0, 0) : v;
  timeGlobalVelocity = time;
  return true;
}

double DynamicObject::getSpeed() const {
  return vecGlobalVelocity.getMagnitude();
}

bool DynamicObject::setTimeGlobalVelocity(Time time) {
  timeGlobalVelocity = time;
  return true;
}

bool DynamicObject::setRelativeDistanceChange(double d, Time time) {
  dRelativeDistanceChange = d;
  // Distance change and angle change share timeChangeInformation, so setting either one stamps
  // both as current.
  timeChangeInformation = time;
  return true;
}

bool DynamicObject::setRelativeAngleChange(double d, Time time) {
  dRelativeAngleChange = d;
  timeChangeInformation = time;
  return true;
}

bool DynamicObject::setGlobalVelocityLastSee(VecPosition v) {
  vecGlobalVelocityLastSee = v;
  return true;
}

bool DynamicObject::setDistanciaObservador(double d) {
  distanciaObservador = d;
  return true;
}

// ---------------------------------------------------------------- PlayerObject

bool PlayerObject::setRelativeBodyAngle(AngDeg ang, Time time) {
  angRelativeBodyAngle = ang;
  timeRelativeAngles = time;
  return true;
}

bool PlayerObject::setRelativeNeckAngle(AngDeg ang, Time time) {
  angRelativeNeckAngle = ang;
  timeRelativeAngles = time;
  return true;
}

bool PlayerObject::setTimeRelativeAngles(Time time) {
  timeRelativeAngles = time;
  return true;
}

bool PlayerObject::setTimeGlobalAngles(Time time) {
  timeGlobalAngles = time;
  return true;
}

bool PlayerObject::setGlobalBodyAngleLastSee(AngDeg ang) {
  angGlobalBodyAngleLastSee = ang;
  return true;
}

bool PlayerObject::setPossibleRange(ObjectT objMin, ObjectT objMax) {
  objRangeMin = objMin;
  objRangeMax = objMax;
  return true;
}

bool PlayerObject::isInRange(ObjectT obj, bool bTeammatesFirst) const {
  int iObj = rangeIndex(obj, bTeammatesFirst);
  int iMin = rangeIndex(objRangeMin, bTeammatesFirst);
  int iMax = rangeIndex(objRangeMax, bTeammatesFirst);
  // Any non-player among the three gives false. With teammates first, the bounds teammate 2 and
  // opponent 1 span 2..12: teammate 5 lies inside, and opponent 3 at 14 does not.
  if (iObj == -1 || iMin == -1 || iMax == -1) return false;
  return iMin <= iObj && iObj <= iMax;
}

bool PlayerObject::setIsGoalie(bool b) {
  isGoalie = b;
  return true;
}

bool PlayerObject::setHeteroPlayerType(int iType) {
  iHeteroPlayerType = iType;
  return true;
}

bool PlayerObject::setTimeTackle(Time time) {
  m_timeTackle = time;
  return true;
}

bool PlayerObject::setGlobalArm(AngDeg ang, Time time) {
  m_angGlobalArm = ang;
  m_timeGlobalArm = time;
  return true;
}

bool PlayerObject::setTimeGlobalArm(Time time) {
  m_timeGlobalArm = time;
  return true;
}

// ---------------------------------------------------------------- AgentObject

AgentObject::AgentObject(double dStaminaMax) : stamina(4000.0, 1.0, 1.0) {
  // The initialiser's stamina of 4000 is replaced by dStaminaMax, which setStamina raises to 0 if
  // it is negative.
  stamina.setStamina(dStaminaMax);
  stamina.setEffort(1.0);
  stamina.setRecovery(1.0);
}

bool AgentObject::setViewAngle(ViewAngleT va) {
  viewAngle = va;
  return true;
}

bool AgentObject::setViewQuality(ViewQualityT vq) {
  viewQuality = vq;
  return true;
}

bool AgentObject::setStamina(Stamina sta) {
  stamina = sta;
  return true;
}

bool AgentObject::setSpeedRelToNeck(VecPosition v) {
  velSpeedRelToNeck = v;
  return true;
}

bool AgentObject::setBodyAngleRelToNeck(AngDeg ang) {
  angBodyAngleRelToNeck = ang;
  return true;
}

bool AgentObject::setPositionDifference(VecPosition p) {
  posPositionDifference = p;
  return true;
}

bool AgentObject::setArmMovable(bool b) {
  m_bArmMovable = b;
  return true;
}

bool AgentObject::setArmExpires(int i) {
  m_iArmExpires = i;
  return true;
}

bool AgentObject::setGlobalArmPosition(VecPosition p) {
  m_posGlobalArm = p;
  return true;
}

bool AgentObject::setTackleExpires(int i) {
  m_iTackleExpires = i;
  return true;
}

bool AgentObject::setGlobalNeckAngle(AngDeg ang) {
  angGlobalNeckAngle = ang;
  // The body follows at its stored offset from the neck: neck 170 with offset 30 gives body 200,
  // normalised to -160.
  angGlobalBodyAngle = VecPosition::normalizeAngle(ang + angBodyAngleRelToNeck);
  return true;
}
