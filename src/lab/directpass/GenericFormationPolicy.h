#pragma once

#include "lab/CampoExperimento.h"
#include "worldmodel/WorldModel.h"

// Moves players to the spots a formation handler gives them, through the experiment field.
// Nothing happens without a field; the set walks also need the handler's world model.
template <typename FormationHandlerT>
class GenericFormationPolicy : public FormationHandlerT {
 public:
  void setCampo(CampoExperimento* campo) { mCampo = campo; }
  CampoExperimento* getCampo() const { return mCampo; }

  void MoveAllPlayers() { MoveSet(OBJECT_SET_PLAYERS); }
  void MoveOwnTeam() { MoveSet(OBJECT_SET_TEAMMATES); }
  void MoveOppTeam() { MoveSet(OBJECT_SET_OPPONENTS); }
  // Every fresh member of the set that has a spot.
  void MoveSet(ObjectSetT set) {
    WorldModel* wm = this->getWorldModel();
    if (wm == nullptr) return;
    int iIndex;
    for (ObjectT o = wm->getView().iterateObjectStart(iIndex, set, -1); o != OBJECT_ILLEGAL;
         o = wm->getView().iterateObjectNext(iIndex, set, -1))
      MovePlayer(o);
    wm->getView().iterateObjectDone(iIndex);
  }
  void MovePlayer(ObjectT o) {
    VecPosition pos = this->Position(o);
    if (mCampo == nullptr || pos.getX() == UnknownDoubleValue) return;
    mCampo->PosicionaJogador(o, pos);
  }

 private:
  CampoExperimento* mCampo = nullptr;
};
