#pragma once

#include "soccer/SoccerCommand.h"
#include "soccer/SoccerTypes.h"

// One cached fact of the world model: when it was computed (from which see,
// sense and hear messages), the object it concerns, a number, a position and
// a command.
class Feature {
 public:
  Feature();
  Feature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
          SoccerCommand soc = SoccerCommand(), VecPosition vec = VecPosition(0, 0));

  bool setFeature(Time timeSee, Time timeSense, Time timeHear, ObjectT object, double dInfo,
                  SoccerCommand soc, VecPosition vec);

  bool setTimeSee(Time time);
  Time getTimeSee() const { return m_timeSee; }
  bool setTimeSense(Time time);
  Time getTimeSense() const { return m_timeSense; }
  bool setTimeHear(Time time);
  Time getTimeHear() const { return m_timeHear; }
  bool setObject(ObjectT object);
  ObjectT getObject() const { return m_object; }
  bool setInfo(double dInfo);
  double getInfo() const { return m_dInfo; }
  bool setVec(VecPosition vec);
  VecPosition getVec() const { return m_vec; }
  bool setCommand(SoccerCommand soc);
  SoccerCommand getCommand() const { return m_soc; }

 private:
  Time m_timeSee;
  Time m_timeSense;
  Time m_timeHear;
  ObjectT m_object;
  double m_dInfo;
  VecPosition m_vec;
  SoccerCommand m_soc;
};
