#include "soccer/Time.h"

#include <climits>

Time::Time(int iTime, int iStopped) : m_iTime(iTime), m_iStopped(iStopped) {}

bool Time::updateTime(int iTime) {
  if (iTime == m_iTime) {
    m_iStopped++;
  } else {
    m_iTime = iTime;
    m_iStopped = 0;
  }
  return true;
}

bool Time::setTimeStopped(int iTime) {
  m_iStopped = iTime;
  return true;
}

namespace {

// Cycle numbers come from the network and may lie anywhere in the int range: arithmetic on
// them is done wide and saturates at the ends of the range instead of overflowing.
int saturated(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

int Time::getTimeDifference(const Time& t) const {
  long long cycle = m_iTime, otherCycle = t.m_iTime;
  if (cycle < otherCycle) return saturated(cycle - otherCycle - t.m_iStopped);
  if (cycle == otherCycle) return saturated(static_cast<long long>(m_iStopped) - t.m_iStopped);
  return saturated(cycle - otherCycle);
}

namespace {

// A cycle moved back by k (k <= 0) stops at 0, also when it already lay below 0 (an unknown
// time): a time moved back is never earlier than the first cycle.
int cycleMovedBack(int iCycle, int k) {
  int moved = saturated(static_cast<long long>(iCycle) + k);
  return moved >= 0 ? moved : 0;
}

}  // namespace

Time Time::getTimeAddedWith(int k) const {
  Time t(*this);
  if (k > 0) {
    if (t.m_iStopped > 0)
      t.m_iStopped = saturated(static_cast<long long>(t.m_iStopped) + k);
    else
      t.m_iTime = saturated(static_cast<long long>(t.m_iTime) + k);
  } else if (t.m_iStopped <= 0) {
    t.m_iTime = cycleMovedBack(t.m_iTime, k);
  } else if (t.m_iStopped + k >= 0) {
    t.m_iStopped += k;
  } else {
    // More taken than the stopped count holds: the rest comes from the cycle.
    t.m_iTime = cycleMovedBack(t.m_iTime, t.m_iStopped + k);
    t.m_iStopped = 0;
  }
  return t;
}

bool Time::addToTime(int k) {
  *this = getTimeAddedWith(k);
  return true;
}

void Time::show(std::ostream& os) const {
  os << *this;
}

Time Time::operator+(int k) const {
  return getTimeAddedWith(k);
}
Time Time::operator+(const Time& t) const {
  return Time(m_iTime + t.m_iTime, t.m_iStopped);
}
Time Time::operator-(int k) const {
  return getTimeAddedWith(-k);
}
int Time::operator-(const Time& t) const {
  return getTimeDifference(t);
}

Time& Time::operator=(int i) {
  m_iTime = i;
  m_iStopped = 0;
  return *this;
}

Time& Time::operator+=(const Time& t) {
  m_iTime += t.m_iTime;
  m_iStopped = t.m_iStopped;
  return *this;
}

Time& Time::operator+=(int k) {
  addToTime(k);
  return *this;
}

Time& Time::operator-=(const Time& t) {
  m_iTime -= t.m_iTime;
  m_iStopped = 0;
  return *this;
}

Time& Time::operator-=(int k) {
  addToTime(-k);
  return *this;
}

bool Time::operator!=(const Time& t) const {
  return getTimeDifference(t) != 0;
}
bool Time::operator!=(int i) const {
  return *this != Time(i, 0);
}
bool Time::operator==(const Time& t) const {
  return getTimeDifference(t) == 0;
}
bool Time::operator==(int i) const {
  return *this == Time(i, 0);
}
bool Time::operator<(const Time& t) const {
  return getTimeDifference(t) < 0;
}
bool Time::operator<(int i) const {
  return *this < Time(i, 0);
}
bool Time::operator<=(const Time& t) const {
  return getTimeDifference(t) <= 0;
}
bool Time::operator<=(int i) const {
  return *this <= Time(i, 0);
}
bool Time::operator>(const Time& t) const {
  return getTimeDifference(t) > 0;
}
bool Time::operator>(int i) const {
  return *this > Time(i, 0);
}
bool Time::operator>=(const Time& t) const {
  return getTimeDifference(t) >= 0;
}
bool Time::operator>=(int i) const {
  return *this >= Time(i, 0);
}

std::ostream& operator<<(std::ostream& os, const Time& t) {
  return os << "(" << t.m_iTime << "," << t.m_iStopped << ")";
}
