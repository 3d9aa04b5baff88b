#pragma once

#include <string>
#include <string_view>

#include "gamelog/GameLogReader.h"

// The JSON form of a version-6 game log, which the version-17 server writes: the first line
// "ULG6", then a JSON array with one record a line:
//   [
//   {"type":"header","version":"17.0.1",...},
//   {"type":"server_param","params":{"player_size":0.3,"fullstate_l":true,...}},
//   {"type":"playmode","time":T,"mode":"play_on"},
//   {"type":"team","time":T,"teams":[{"side":"l","name":"A","score":0},{"side":"r",...}]},
//   {"type":"show","time":T,"ball":{"x":X,"y":Y,"vx":VX,"vy":VY},
//    "players":[{"side":"l","unum":N,"type":K,"state":S,"x":..,"y":..,"vx":..,"vy":..,
//                "body":..,"neck":..,...},...]},
//   {"type":"msg","time":T,...},
//   ]
// Each record is read into the same GameLogLine as its text form, so one statistician counts
// both. The members of a record may come in any order; members this reader has no use for are
// stepped over whatever they hold. The text is checked as JSON where it is read (strings with
// their escapes, numbers by JSON's grammar, objects and arrays closed); a record must be one
// object on its line, followed by nothing but an optional comma.

// Whether the line after the version line begins the JSON form (its first non-blank byte is
// '['): the form is told apart by content, whatever the file's name.
bool isGameLogJsonStart(std::string_view strLine);

// Reads one line of the JSON form after the version line: "[" (kind ArrayOpen), "]" (kind
// ArrayClose), a blank line, or one record with or without the comma after it. Returns false
// with `strError` saying what was expected where; `line` is then unspecified. Records of a type
// this reader does not use are kind Other, a record without a type is an error. `line` is
// reused from call to call. Cycles are held to 0 to kMaxGameLogCycle as in the text form.
bool readGameLogJsonLine(std::string_view strText, GameLogLine& line, std::string* strError);
