#pragma once

#include <iosfwd>
#include <string>

#include "worldmodel/FormationTypeInfo.h"

// The table of formations, read once from the formations file, and the strategic position of a
// player for a given ball position. FT_ILLEGAL as a formation argument stands for the current
// formation; so does any value outside the table, so that no argument reads outside it.
//
// The file holds blocks of ten lines, one per formation; empty lines, blank lines and lines
// starting with '#' are skipped anywhere:
//   1  the formation number (0 to 6)
//   2  home x of players 1..11          3  home y of players 1..11
//   4  role type (PlayerT) of players 1..11
//   5  x attraction of role types 0..8  6  y attraction of role types 0..8
//   7  behind-ball flag of role types 0..8 (1 is yes)
//   8  minimum x of role types 0..8     9  maximum x of role types 0..8
//   10 coordination role (CoordenacaoT) of players 1..11
class Formations {
 public:
  static constexpr int kNrFormations = MAX_FORMATION_TYPES;

  // Builds the default table, reads strFile (nullptr or "" keeps the defaults) and then
  // takes curFt as the current formation and iNr as the own index in it.
  Formations(const char* strFile, FormationT curFt, int iNr);

  // Reads the formations file; false only when it cannot be opened. A block whose formation
  // number lies outside 0..6 is skipped with a message naming its line.
  bool readFormations(const char* strFile);

  // Strategic position of player index iPlayer (0..10) for the ball at posBall;
  // (UnknownDoubleValue, UnknownDoubleValue) with a message for any other index.
  // bInBallPossession takes no part in the result.
  VecPosition getStrategicPosition(int iPlayer, VecPosition posBall, double dMaxXInPlayMode,
                                   bool bInBallPossession, double dMaxYPercentage,
                                   FormationT ft = FT_ILLEGAL) const;

  // Refuses (false) a value outside the table.
  bool setFormation(FormationT ft);
  FormationT getFormation() const { return curFormation; }

  bool setPlayerInFormation(int iNr);
  // iPlayerInFormation for OBJECT_ILLEGAL, else SoccerTypes::getIndex of o.
  int getPlayerInFormation(ObjectT o = OBJECT_ILLEGAL) const;

  // Role type of index iIndex in ft (-1: the own index); PT_ILLEGAL outside 0..10.
  PlayerT getPlayerType(int iIndex = -1, FormationT ft = FT_ILLEGAL) const;
  PlayerT getPlayerType(ObjectT o, FormationT ft = FT_ILLEGAL) const;

  int getCoordenadorZaga(FormationT ft = FT_ILLEGAL) const;
  int getReplicadorZaga(FormationT ft = FT_ILLEGAL) const;

  // The formation entry itself (the current one for FT_ILLEGAL or a value outside the table).
  const FormationTypeInfo& getFormationTypeInfo(FormationT ft = FT_ILLEGAL) const;

  void show(std::ostream& os) const;

 private:
  static constexpr int kBlockLines = 10;

  FormationT resolve(FormationT ft) const;
  static bool isSkippedLine(const std::string& line);
  static void readBlockLine(FormationTypeInfo& info, int iLineInBlock, std::string& line,
                            int iLineNr);

  FormationTypeInfo formations[kNrFormations];
  FormationT curFormation = FT_ILLEGAL;
  int iPlayerInFormation = 0;
};
