#include "lab/CampoExperimento.h"

#include "soccer/CommandText.h"
#include "worldmodel/WorldModel.h"

namespace {
// A command text is at most 254 characters; team names are cut to 63 on the way in.
constexpr int MaxMoveText = 255;
}  // namespace

void CampoExperimento::PosicionaJogador(ObjectT player, VecPosition pos) {
  const char* strTeam =
      SoccerTypes::isTeammate(player) ? mWm->getTeamName() : mWm->getOpponentTeamName();
  char strMove[MaxMoveText];
  CommandText(strMove, sizeof(strMove))
      .text("(move (player ")
      .text(strTeam)
      .text(" ")
      .integer(SoccerTypes::getNrCamisa(player))
      .text(") ")
      .fixed(pos.getX())
      .text(" ")
      .fixed(pos.getY())
      .text(" [0 [0.0 0.0]])");
  mQueue.push(strMove);
}

void CampoExperimento::PosicionaBola(VecPosition pos) {
  char strMove[MaxMoveText];
  CommandText(strMove, sizeof(strMove))
      .text("(move (ball) ")
      .fixed(pos.getX())
      .text(" ")
      .fixed(pos.getY())
      .text(" [0 [0.0 0.0]])");
  mQueue.push(strMove);
}
