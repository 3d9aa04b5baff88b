#pragma once

#include <string>
#include <vector>

// The keys that name the experiments of a series, in the progress file, in -x and in the
// scripts: the registered experiments by letter, their position in the series ("A" the first),
// and scenarios by their own names (lower-case, so never a letter), which do not depend on the
// order the scenarios were given in.

// The letter of the experiment at `iPosition` (0 first) of the registered series: 'A' + iPosition.
char seriesLetter(int iPosition);

// Whether a key is a letter key ("A" to "Z"), and its position when it is (-1 otherwise).
int letterPosition(const std::string& strKey);

// The keys a selection names: "ACE" (letters, each a key), "shot-on-goal" (a name), or a
// comma-separated list of either ("AC,shot-on-goal"). Empty items are left out. The shape of
// each item is not checked here (the command line does that).
std::vector<std::string> selectionKeys(const std::string& strSelection);

// The keys joined for a message or a progress file: consecutive letter keys written together
// ("ABD"), everything else separated by commas ("ABD,shot-on-goal,one-on-one").
std::string joinKeys(const std::vector<std::string>& keys);
