/*
 * Stores one cached world-model fact. The default constructor delegates with unknown times,
 * OBJECT_ILLEGAL and UnknownDoubleValue, so an unset feature can be told apart, and each setter
 * assigns its field and always returns true.
 */
#include "soccer/Feature.h"

Feature::Feature()
    : Feature(Time(UnknownTime, 0), Time(UnknownTime, 0), Time(UnknownTime, 0), OBJECT_ILLEGAL,
              UnknownDoubleValue) {}

Feature::Feature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
                 SoccerCommand soc, VecPosition vec) {
  // Both constructors go through setFeature, so the fields are assigned in one place.
  setFeature(timeSee, timeSense, timeHear, object, dInfo, soc, vec);
}

bool Feature::setFeature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
                         SoccerCommand soc, VecPosition vec) {
  m_timeSee = timeSee;
  m_timeSense = timeSense;
  m_timeHear = timeHear;
  m_object = object;
  m_dInfo = dInfo;
  m_soc = soc;
  m_vec = vec;
  return true;
}

bool Feature::setTimeSee(Time time) {
  m_timeSee = time;
  return true;
}

bool Feature::setTimeSense(Time time) {
  m_timeSense = time;
  return true;
}

bool Feature::setTimeHear(Time time) {
  m_timeHear = time;
  return true;
}

bool Feature::setObject(ObjectT object) {
  m_object = object;
  return true;
}

bool Feature::setInfo(double dInfo) {
  m_dInfo = dInfo;
  return true;
}

bool Feature::setVec(VecPosition vec) {
  m_vec = vec;
  return true;
}

bool Feature::setCommand(SoccerCommand soc) {
  m_soc = soc;
  return true;
}
