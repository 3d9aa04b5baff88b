#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "geometry/Geometry.h"
#include "lab/ExperimentResult.h"
#include "lab/LabPhases.h"
#include "lab/ObjectTagger.h"
#include "lab/TestDetails.h"
#include "lab/directpass/DadosJogadorPasseDireto.h"
#include "lab/directpass/EvaluateDirectPass.h"
#include "lab/directpass/GenericFormationPolicy.h"
#include "lab/directpass/PasseDiretoGeometria.h"
#include "lab/directpass/ProgressoPasseDireto.h"
#include "lab/directpass/SimpleFormationHandler.h"

class CampoExperimento;
class WorldModel;

// One direct pass: the own field player nearest the kicker's spot kicks towards the one
// nearest the target while opponents stand at the chosen points; the judge (EvaluateDirectPass)
// says whether the pass arrived, and the interception model what it expected.
//
// Prepara takes nine cycles: the first computes the model and puts the ball down; the next
// seven place everybody again and again with the kicker held back and the ball away from it
// (players drift while the play is on) and clear the pass area of bystanders; the last puts
// kicker and ball on their spots and keeps the roles (tags "Cobrador", "Recebedor",
// "Adversario"). A scene without a player for every role ends the sample (pgERROR).
class PasseDiretoSample : public GenericFormationPolicy<SimpleFormationHandler> {
 public:
  PasseDiretoSample();
  PasseDiretoSample(VecPosition inicio, VecPosition fim);
  virtual ~PasseDiretoSample() = default;
  PasseDiretoSample(const PasseDiretoSample&) = default;
  PasseDiretoSample& operator=(const PasseDiretoSample&) = default;

  virtual ProgressT Prepara(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  virtual ProgressT Avalia(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  // "Passe": 1 for a correct pass, 0 otherwise; "Modelo": the model's chance. Counts the
  // sample in the experiment's progress.
  virtual void Finaliza(TestDetails& td, SampleResult& result);

  void setDadosAdversarios(const std::vector<DadosJogadorPasseDireto>& dados) {
    mDadosAdversarios = dados;
  }
  const std::vector<DadosJogadorPasseDireto>& getDadosAdversarios() const {
    return mDadosAdversarios;
  }

  // Where the ball starts: half a metre in front of the kicker's spot.
  VecPosition privBolaInicio() const;
  // One point per opponent to place (see PasseDiretoGeometria).
  std::vector<VecPosition> calcularPosicoesAdversarios(WorldModel& wm) const;
  std::vector<VecPosition> calcularPontosAdversarios(double rLonge, double rMedio,
                                                     double rProximo) const;

  // The first preparation cycle: the model and the ball.
  ProgressT PreparaFase1(TestDetails& td, CampoExperimento& campo, WorldModel& wm);
  // Every later one: roles, positions, clearing, ball.
  ProgressT PreparaFase2(TestDetails& td, CampoExperimento& campo, WorldModel& wm);

  // The kicker's spot and the target.
  VecPosition Cobrador() const { return mBolaInicio; }
  VecPosition Recebedor() const { return mBolaFim; }

  // The progress record of the experiment this sample belongs to (none: nothing counted).
  void setProgresso(std::shared_ptr<ProgressoPasseDireto> progresso) {
    mProgresso = std::move(progresso);
  }
  const std::shared_ptr<ProgressoPasseDireto>& getProgresso() const { return mProgresso; }

  bool isPasseCorreto() const { return mPasseCorreto; }
  double getProbSucessoModelo() const { return mProbSucessoModelo; }
  const ObjectTagger& getEnvolvidos() const { return mEnvolvidos; }
  const EvaluateDirectPass& getStateMachine() const { return mStateMachine; }

 private:
  PasseDiretoGeometria geometria() const { return PasseDiretoGeometria(mBolaInicio, mBolaFim); }
  // The players of a scene, found before anything is moved.
  struct Elenco {
    ObjectT cobrador = OBJECT_ILLEGAL;
    ObjectT recebedor = OBJECT_ILLEGAL;
    std::vector<ObjectT> adversarios;
    std::vector<VecPosition> pontosAdversarios;
  };
  // False, with a line naming the missing role, when the field lacks a player for one.
  bool escalarElenco(WorldModel& wm, Elenco& elenco) const;
  void limparAreaDoPasse(WorldModel& wm, CampoExperimento& campo, ObjectT cobrador);

  bool mPasseCorreto = false;
  std::vector<DadosJogadorPasseDireto> mDadosAdversarios;
  VecPosition mBolaInicio;
  VecPosition mBolaFim;
  ObjectTagger mEnvolvidos;
  EvaluateDirectPass mStateMachine;
  double mProbSucessoModelo = 0;
  std::shared_ptr<ProgressoPasseDireto> mProgresso;  // shared by all samples of an experiment
};
