#pragma once

#include <cstddef>
#include <iostream>

#include "soccer/SoccerTypes.h"

class ServerSettings;

// One action the client may send to the soccer server: its kind, its numeric
// arguments and the text it turns into. Building the text checks every argument
// against the server's limits, so that an out-of-range command is clipped (dash),
// or refused with a message and an empty text.
class SoccerCommand {
 public:
  // The longest say text the record holds: the server's say_msg_size, so that a ten-symbol
  // team message can be said whole.
  static constexpr std::size_t kMaxSayLength = 10;
  // Room the two-argument getCommandString needs in its buffer.
  static constexpr std::size_t kMaxCommandText = 128;

  ServerSettings* SS = nullptr;  // limits of the last getCommandString; not owned
  Time time;
  CommandT commandType;
  double dAngle;
  double dPower;
  ViewQualityT vq;
  ViewAngleT va;
  double dX;
  double dY;
  char str[kMaxSayLength + 1];
  int iTimes;

  // Arguments a kind does not use are passed as UnknownDoubleValue. A change_view
  // takes the view angle and quality as d1 and d2.
  SoccerCommand(CommandT com = CMD_ILLEGAL, double d1 = UnknownDoubleValue,
                double d2 = UnknownDoubleValue, double d3 = UnknownDoubleValue);
  SoccerCommand(CommandT com, const char* msg);

  void makeCommand(CommandT com, double d1, double d2 = UnknownDoubleValue,
                   double d3 = UnknownDoubleValue);
  void makeCommand(CommandT com, ViewAngleT v, ViewQualityT q);
  // A say text longer than kMaxSayLength is refused with a message: the command
  // is left without text, so it is never sent cut short.
  void makeCommand(CommandT com, const char* msg);

  bool isIllegal() const { return commandType == CMD_ILLEGAL; }

  // Writes the command's text into buf (kMaxCommandText bytes, or bufSize) using
  // the limits of ss (the server's defaults when ss is null). Returns whether a
  // valid command was written; buf is empty whenever the result is false.
  bool getCommandString(char* buf, ServerSettings* ss);
  bool getCommandString(char* buf, std::size_t bufSize, ServerSettings* ss);

  void show(std::ostream& os) const;

  // The server's name of a command kind ("dash", "turn_neck", ...), "illegal" otherwise.
  static const char* getCommandName(CommandT com);
};

std::ostream& operator<<(std::ostream& os, const SoccerCommand& soc);
