/*
 * Builds trainer commands as text in a fixed stack buffer and pushes each one onto the queue in
 * call order. Player moves look up the team name through the world model's view, so a world model
 * must be set before they are called. Ball moves and play-mode changes do not touch it.
 */
#include "lab/CampoExperimento.h"

#include "soccer/CommandText.h"
#include "worldmodel/WorldModel.h"

namespace {
// A command text is at most 254 characters; team names are cut to 63 on the way in.
constexpr int MaxMoveText = 255;
}  // namespace

void CampoExperimento::PosicionaJogador(ObjectT player, VecPosition pos) {
  const char* strTeam = SoccerTypes::isTeammate(player) ? mWm->getView().getTeamName()
                                                        : mWm->getView().getOpponentTeamName();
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

void CampoExperimento::PosicionaJogador(ObjectT player, VecPosition pos, AngDeg angBody) {
  const char* strTeam = SoccerTypes::isTeammate(player) ? mWm->getView().getTeamName()
                                                        : mWm->getView().getOpponentTeamName();
  char strMove[MaxMoveText];
  // snprintf cuts a longer text at 254 characters rather than overrunning strMove. %f gives six
  // decimals for the position and the body angle.
  std::snprintf(strMove, sizeof(strMove), "(move (player %s %d) %f %f %f 0 0)", strTeam,
                SoccerTypes::getNrCamisa(player), pos.getX(), pos.getY(), angBody);
  mQueue.push(strMove);
}

void CampoExperimento::PosicionaBola(VecPosition pos, VecPosition vel) {
  char strMove[MaxMoveText];
  // A literal 0 stands between the position fields and the velocity fields.
  std::snprintf(strMove, sizeof(strMove), "(move (ball) %f %f 0 %f %f)", pos.getX(), pos.getY(),
                vel.getX(), vel.getY());
  mQueue.push(strMove);
}

void CampoExperimento::MudaModoDeJogo(const char* strPlayMode) {
  char strChange[MaxMoveText];
  // strPlayMode is inserted verbatim, so it must be a non-null C string.
  std::snprintf(strChange, sizeof(strChange), "(change_mode %s)", strPlayMode);
  mQueue.push(strChange);
}
