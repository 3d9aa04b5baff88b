#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lab/legacy/Experimento.h"
#include "soccer/SoccerTypes.h"

class ActHandler;
class Formations;
class WorldModel;

// The trainer's older, single-class laboratory: one hard-wired direct-pass experiment driven
// through three states, one executar() per cycle, its trainer commands sent at once. Nothing in
// the program builds one; the experiment framework (LaboratorioManager) replaced it.
//
//   EX_INICIACAO (one cycle): free kick for the left team, ball and both teams placed.
//   EX_MONTAGEM (one cycle): kicker and receiver placed, players in the pass lane moved out of it,
//     stamina restored.
//   EX_OBSERVACAO (until the duration, or a detected pass with automatic detection): play on,
//     the first player other than the kicker to reach the ball decides the pass.
class LaboratorioTecnico {
 public:
  // Sets the own formations to FT_433_OFFENSIVE and creates the experiment.
  LaboratorioTecnico(ActHandler* act, WorldModel* wm, const char* arquivo, Formations* nossoTime,
                     Formations* timeAdversario);

  void executar();
  void avancarEstado();
  void setEstado(EstadosExperimento e) { mEstado = e; }
  EstadosExperimento getEstado() const { return mEstado; }

  void adicionaEnvolvido(ObjectT o);
  bool estaEnvolvido(ObjectT o) const;
  void reiniciarEnvolvidos() { mEnvolvidosExperimento.clear(); }
  bool restamRepeticoes() const;
  bool restamExperimentos() const { return false; }
  VecPosition getPosBolaInicial() const;

  void iniciar();
  void montar();
  void observar();
  // The ball at `bola`, both teams on their strategic positions for it (23 commands).
  void reposicionar(VecPosition bola);
  void montarPasseDireto();

  int getPassesCertos() const { return passesCertos; }
  int getPassesErrados() const { return passesErrados; }
  int getRepeticoesFeitas() const { return mRepeticoesFeitas; }
  ObjectT getCobrador() const { return mCobrador; }
  ObjectT getRecebedor() const { return mRecebedor; }
  const Experimento* getExperimento() const { return mExperimento.get(); }

 private:
  void criarProximoExperimento();
  // Formats one trainer command (at most 127 characters) and sends it at once.
  void enviar(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // "(move (player NAME N) X Y ...)" for a player of either team.
  void moverJogador(ObjectT o, VecPosition pos);

  ActHandler* ACT;
  WorldModel* WM;
  std::unique_ptr<Experimento> mExperimento;
  std::string mptrArquivoExperimento;
  Formations* mptrNossoTime;
  Formations* mptrTimeAdversario;
  EstadosExperimento mEstado = EX_INICIACAO;
  std::vector<ObjectT> mEnvolvidosExperimento;
  int mCicloInicioExperimento = 0;
  bool mMedicaoRealizada = false;
  int mRepeticoesFeitas = 0;
  ObjectT mCobrador = OBJECT_ILLEGAL;
  ObjectT mRecebedor = OBJECT_ILLEGAL;
  int passesCertos = 0;
  int passesErrados = 0;
};
