#pragma once

#include <iostream>

// The server's time stamp: the cycle, and how many messages arrived while the
// cycle stood still (play stopped); that count is 0 while the game runs.
class Time {
 public:
  int m_iTime;
  int m_iStopped;

  explicit Time(int iTime = -1, int iStopped = 0);

  // The same cycle again counts one more stopped message; a new cycle resets the count.
  bool updateTime(int iTime);
  bool setTimeStopped(int iTime);
  int getTime() const { return m_iTime; }
  int getTimeStopped() const { return m_iStopped; }
  bool isStopped() const { return m_iStopped != 0; }

  // This time minus t, in messages: stopped counts matter only within one cycle
  // and when this time lies before t.
  int getTimeDifference(const Time& t) const;
  // This time moved by k cycles (into the stopped count while play is stopped).
  Time getTimeAddedWith(int k) const;
  bool addToTime(int k);

  void show(std::ostream& os = std::cout) const;

  Time operator+(int k) const;
  Time operator+(const Time& t) const;
  Time operator-(int k) const;
  int operator-(const Time& t) const;
  Time& operator=(int i);
  Time& operator+=(const Time& t);
  Time& operator+=(int k);
  Time& operator-=(const Time& t);
  Time& operator-=(int k);

  bool operator!=(const Time& t) const;
  bool operator!=(int i) const;
  bool operator==(const Time& t) const;
  bool operator==(int i) const;
  bool operator<(const Time& t) const;
  bool operator<(int i) const;
  bool operator<=(const Time& t) const;
  bool operator<=(int i) const;
  bool operator>(const Time& t) const;
  bool operator>(int i) const;
  bool operator>=(const Time& t) const;
  bool operator>=(int i) const;
};

// "(cycle,stopped)", for example (120,3).
std::ostream& operator<<(std::ostream& os, const Time& t);
