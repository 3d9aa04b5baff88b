/*
 * Loads every formation from a text file of fixed-size blocks and answers where a player should
 * stand for a given ball position. readFormations counts non-skipped lines: the first line of each
 * block names the formation slot, and readBlockLine routes each following line to one table of
 * that slot's FormationTypeInfo. Every lookup goes through resolve, so FT_ILLEGAL or an unknown
 * formation means the current one set by setFormation. The constructor reads the file before
 * setting the current formation and the own index, and a missing file leaves the default tables.
 */
#include "worldmodel/Formations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>

#include "runtime/Parse.h"

namespace {

// The field's width in metres: the y bound of a strategic position is a share of it.
constexpr double kFieldWidth = 68.0;

}  // namespace

// Each slot is tagged first so a formation absent from the file still knows its type; a read
// failure is only logged and construction continues.
Formations::Formations(const char* strFile, FormationT curFt, int iNr) {
  for (int i = 0; i < kNrFormations; ++i)
    formations[i].setFormationType(static_cast<FormationT>(i));

  if (strFile == nullptr || strFile[0] == '\0')
    std::cerr << "(Formations::Formations) No Filename given" << std::endl;
  else if (!readFormations(strFile))
    std::cerr << "(Formations::Formations) Error reading file " << strFile << std::endl;

  setFormation(curFt);
  setPlayerInFormation(iNr);
}

// Blank, whitespace-only and '#' lines are dropped before the block counter sees them, so comments
// may sit between any two block lines.
bool Formations::isSkippedLine(const std::string& line) {
  if (line.empty() || line[0] == '#') return true;
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Returns false only when the file cannot be opened; bad values are logged and the read goes on.
bool Formations::readFormations(const char* strFile) {
  std::ifstream in(strFile != nullptr ? strFile : "");
  if (!in) {
    std::cerr << "(readValues::readValues) Could not open file '" << (strFile ? strFile : "") << "'"
              << std::endl;
    return false;
  }

  std::string line;
  int iLineNr = 0;
  int iLineInBlock = 0;                 // 0 is the formation number, 1..9 the block's data
  FormationTypeInfo* target = nullptr;  // null while a refused block is skipped
  while (std::getline(in, line)) {
    ++iLineNr;
    if (isSkippedLine(line)) continue;

    if (iLineInBlock == 0) {
      // The line's buffer is handed to Parse by address, so successive calls continue along the
      // same line.
      char* p = &line[0];
      int iFormation = Parse::parseFirstInt(&p);
      if (iFormation >= 0 && iFormation < kNrFormations) {
        target = &formations[iFormation];
      } else {
        // A refused block's data lines are still counted below, so the next block's number line
        // stays aligned.
        target = nullptr;
        std::cerr << "(Formations::readFormations) error line " << iLineNr << ": formation number "
                  << iFormation << " is not 0 to " << kNrFormations - 1 << ", block skipped"
                  << std::endl;
      }
    } else if (target != nullptr) {
      readBlockLine(*target, iLineInBlock, line, iLineNr);
    }
    // Data lines are counted, not labelled: every block must have exactly kBlockLines non-skipped
    // lines, or all later blocks shift.
    iLineInBlock = (iLineInBlock + 1) % kBlockLines;
  }
  return true;
}

void Formations::readBlockLine(FormationTypeInfo& info, int iLineInBlock, std::string& line,
                               int iLineNr) {
  char* p = &line[0];
  const int nrPlayers = FormationTypeInfo::kNrPlayers;
  switch (iLineInBlock) {
    case 1:
      for (int i = 0; i < nrPlayers; ++i) info.setXPosHome(Parse::parseFirstDouble(&p), i);
      break;
    case 2:
      for (int i = 0; i < nrPlayers; ++i) info.setYPosHome(Parse::parseFirstDouble(&p), i);
      break;
    case 3:
      for (int i = 0; i < nrPlayers; ++i) {
        int iType = Parse::parseFirstInt(&p);
        PlayerT type = SoccerTypes::getPlayerTypeFromInt(iType);
        // An explicit PT_ILLEGAL in the file is accepted silently; any other unknown value is
        // logged and then stored as PT_ILLEGAL.
        if (type == PT_ILLEGAL && iType != PT_ILLEGAL)
          std::cerr << "(Formations::readFormations) error line " << iLineNr << ": role type "
                    << iType << " is not 0 to " << MAX_PLAYER_TYPES - 1 << std::endl;
        info.setPlayerType(type, i);
      }
      break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
      for (int i = 0; i < MAX_PLAYER_TYPES; ++i) {
        PlayerTypeInfo entry = info.getPlayerTypeInfo(i);
        if (iLineInBlock == 4) entry.setAttrX(Parse::parseFirstDouble(&p));
        if (iLineInBlock == 5) entry.setAttrY(Parse::parseFirstDouble(&p));
        if (iLineInBlock == 6) entry.setBehindBall(Parse::parseFirstInt(&p) == 1);
        if (iLineInBlock == 7) entry.setMinX(Parse::parseFirstDouble(&p));
        if (iLineInBlock == 8) entry.setMaxX(Parse::parseFirstDouble(&p));
        info.setPlayerTypeInfo(entry, i);
      }
      break;
    case 9:
      for (int i = 0; i < nrPlayers; ++i) {
        int iRole = Parse::parseFirstInt(&p);
        // Column i is shirt i+1; when several columns name the same role the last one wins, and
        // with none the slot keeps 0.
        if (iRole == COORD_COORDENADOR_ZAGA)
          info.setCoordenadorZaga(i + 1);
        else if (iRole == COORD_REPLICADOR_ZAGA)
          info.setReplicadorZaga(i + 1);
        else if (iRole != COORD_OUVINTE)
          std::cerr << "(Formations::readFormations) papel desconhecido para coordenacao: \""
                    << iRole << "\"" << std::endl;
      }
      break;
    default:
      break;
  }
}

VecPosition Formations::getStrategicPosition(int iPlayer, VecPosition posBall,
                                             double dMaxXInPlayMode, bool /*bInBallPossession*/,
                                             double dMaxYPercentage, FormationT ft) const {
  if (iPlayer < 0 || iPlayer >= FormationTypeInfo::kNrPlayers) {
    std::cerr << "(Formations::getStrategicPosition) player index " << iPlayer << " is not 0 to 10"
              << std::endl;
    return VecPosition(UnknownDoubleValue, UnknownDoubleValue);
  }
  const FormationTypeInfo& formation = getFormationTypeInfo(ft);
  VecPosition posHome = formation.getPosHome(iPlayer);
  PlayerTypeInfo info = formation.getPlayerTypeInfoOfPlayer(iPlayer);

  double y = posHome.getY() + posBall.getY() * info.getAttrY();
  double x = posHome.getX() + posBall.getX() * info.getAttrX();

  double dMaxY = 0.5 * dMaxYPercentage * kFieldWidth;
  if (std::fabs(y) > dMaxY) y = sign(y) * dMaxY;

  // This runs before the minX/maxX clamp, so minX can still put the player ahead of the ball.
  if (info.getBehindBall() && posBall.getX() < x) x = posBall.getX();

  if (x > info.getMaxX())
    x = info.getMaxX();
  else if (x < info.getMinX())
    x = info.getMinX();

  x = std::min(x, dMaxXInPlayMode);
  return VecPosition(x, y);
}

FormationT Formations::resolve(FormationT ft) const {
  // Any value that getFormationFromInt does not map to itself falls back too, which keeps the
  // formations index in range.
  if (ft == FT_ILLEGAL || SoccerTypes::getFormationFromInt(ft) != ft) return curFormation;
  return ft;
}

bool Formations::setFormation(FormationT ft) {
  if (SoccerTypes::getFormationFromInt(ft) != ft) return false;
  curFormation = ft;
  return true;
}

bool Formations::setPlayerInFormation(int iNr) {
  iPlayerInFormation = iNr;
  return true;
}

int Formations::getPlayerInFormation(ObjectT o) const {
  // OBJECT_ILLEGAL means the own place; any other object gives its index with no player check,
  // unlike getPlayerType(ObjectT).
  return o == OBJECT_ILLEGAL ? iPlayerInFormation : SoccerTypes::getIndex(o);
}

PlayerT Formations::getPlayerType(int iIndex, FormationT ft) const {
  // -1 stands for the own index.
  if (iIndex == -1) iIndex = iPlayerInFormation;
  return getFormationTypeInfo(ft).getPlayerType(iIndex);
}

PlayerT Formations::getPlayerType(ObjectT o, FormationT ft) const {
  // Only players have a place in a formation; flags and lines have indices of their own.
  if (!SoccerTypes::isKnownPlayer(o)) return PT_ILLEGAL;
  return getFormationTypeInfo(ft).getPlayerType(SoccerTypes::getIndex(o));
}

int Formations::getCoordenadorZaga(FormationT ft) const {
  return getFormationTypeInfo(ft).getCoordenadorZaga();
}

int Formations::getReplicadorZaga(FormationT ft) const {
  return getFormationTypeInfo(ft).getReplicadorZaga();
}

const FormationTypeInfo& Formations::getFormationTypeInfo(FormationT ft) const {
  return formations[resolve(ft)];
}

void Formations::show(std::ostream& os) const {
  for (const FormationTypeInfo& formation : formations) formation.show(os);
  os << "Current formation: " << curFormation << std::endl;
  // The last line is written without a line end.
  os << "Player nr in formation: " << iPlayerInFormation;
}
