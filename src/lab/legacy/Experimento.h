#pragma once

#include <string>
#include <vector>

#include "geometry/Geometry.h"

// The experiment descriptions of the legacy laboratory (LaboratorioTecnico): one hard-wired
// direct-pass experiment and its planned opponent positions.

enum EstadosExperimento : int { EX_INICIACAO = 0, EX_MONTAGEM, EX_OBSERVACAO };
enum ExperimentoT : int { EXP_PASSE_DIRETO = 0, EXP_PASSE_ENFIADA, EXP_GENERICO };
enum Medicoes : int { MED_PASSES_CORRETOS = 0 };
enum QualidadeT : int { QUALIDADE_BAIXA = 0, QUALIDADE_MEDIA, QUALIDADE_ALTA };
enum PosicoesPasseDireto : int {
  PD_LINHA_ORIGEM = 0,
  PD_LINHA_DESTINO,
  PD_LINHA_MARCACAO,
  PD_MEDIA_ORIGEM,
  PD_MEDIA_DESTINO,
  PD_MEDIA_POSMARCACAO,
  PD_LONGE_ORIGEM,
  PD_LONGE_DESTINO,
  PD_LONGE_POSMARCACAO
};
enum LadoT : int { LD_ESQUERDO = 0, LD_DIREITO, LD_RANDOM };

// A planned opponent position and the side of the pass line it goes to.
class PosicaoExperimento {
 public:
  PosicaoExperimento(PosicoesPasseDireto posicao, LadoT lado)
      : mPosicaoJogador(posicao), mLado(lado) {}
  PosicoesPasseDireto getPosicao() const { return mPosicaoJogador; }
  // -1 left, +1 right; LD_RANDOM draws it from the low bit of a random draw.
  int getSinal() const;

 private:
  PosicoesPasseDireto mPosicaoJogador;
  LadoT mLado;
};

class Experimento {
 public:
  Experimento(int nrRepeticoes, bool autoDeteccao, int duracao, Medicoes tipoTeste,
              std::string nomeAdversario);
  virtual ~Experimento() = default;

  virtual VecPosition getPosBolaInicial() const { return VecPosition(0, 0); }

  int getNrRepeticoes() const { return mNrRepeticoes; }
  void setNrRepeticoes(int i) { mNrRepeticoes = i; }
  bool getAutoDeteccao() const { return mAutoDeteccao; }
  void setAutoDeteccao(bool b) { mAutoDeteccao = b; }
  int getDuracao() const { return mDuracao; }
  void setDuracao(int i) { mDuracao = i; }
  Medicoes getTipoTeste() const { return mTipoTeste; }
  void setTipoTeste(Medicoes m) { mTipoTeste = m; }
  const std::string& getNomeAdversario() const { return mNomeAdversario; }
  ExperimentoT getTipoExperimento() const { return mTipoExperimento; }
  void setTipoExperimento(ExperimentoT t) { mTipoExperimento = t; }

 private:
  int mNrRepeticoes;
  bool mAutoDeteccao;
  int mDuracao;
  Medicoes mTipoTeste;
  std::string mNomeAdversario;
  ExperimentoT mTipoExperimento = EXP_GENERICO;
};

// A direct pass from mPosInicial to mPosFinal.
class ExperimentoPasseDireto : public Experimento {
 public:
  ExperimentoPasseDireto(int nrRepeticoes, bool autoDeteccao, int duracao, Medicoes tipoTeste,
                         std::string nomeAdversario, VecPosition posInicial, VecPosition posFinal,
                         std::vector<PosicaoExperimento> posAdversarios,
                         QualidadeT qualidadeAdversario);

  // Half a metre from the kicker's spot towards the target.
  VecPosition getPosBolaInicial() const override;
  VecPosition getPosInicial() const { return mPosInicial; }
  VecPosition getPosFinal() const { return mPosFinal; }
  const std::vector<PosicaoExperimento>& getPosAdversarios() const { return mPosAdversarios; }
  QualidadeT getQualidadeAdversario() const { return mQualidadeAdversario; }
  // No opponent is placed by this experiment: always empty.
  std::vector<VecPosition> calcularPontosAdversarios(double, double, double) const { return {}; }

 private:
  VecPosition mPosInicial;
  VecPosition mPosFinal;
  std::vector<PosicaoExperimento> mPosAdversarios;
  QualidadeT mQualidadeAdversario;
};
