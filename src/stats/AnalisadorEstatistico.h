#pragma once

#include <deque>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "geometry/VecPosition.h"
#include "soccer/SoccerTypes.h"
#include "worldmodel/QueryContext.h"
#include "worldmodel/WorldState.h"

class ProvenanceLog;
class ServerSettings;

// The settings the statistician needs beside the picture: the kick radius the coach uses for
// every player, and whether the server gives each side full-state information.
struct StatsSettings {
  double dKickRadius = 1.185;
  bool bFullStateLeft = false;
  bool bFullStateRight = false;
};

// Sides of the ball's possession, with a neutral side for "neither or both".
enum TimesComNeutroT {
  TIME_NTR_NOSSO = 0,
  TIME_NTR_ADVERSARIO = 1,
  TIME_NTR_NEUTRO = 2,
  TIME_NTR_MAX = 3
};

enum TimesT { TIME_NOSSO = 0, TIME_ADVERSARIO = 1, TIME_MAX = 2 };

// The three zones along the field, seen from the own side: x < -20, |x| <= 20, x > 20.
enum GrandesZonasT { ZONA_DEFESA = 0, ZONA_CENTRAL = 1, ZONA_ATAQUE = 2, ZONA_MAX = 3 };

// The coach's match statistician: once per cycle of the match (cycles 1 to 6000) it counts
// where the ball is, separately for play-on and stopped play, and which side has the ball (the
// side that could kick it just before it left where it would have rolled on its own). At the
// end of the match one tab-separated line of sixteen fields goes to the statistics file and to
// the standard output. Runs on the coach's thread only.
class AnalisadorEstatistico {
 public:
  static constexpr int kPrimeiroCiclo = 1;
  static constexpr int kUltimoCiclo = 6000;
  static constexpr double kLimiteZona = 20.0;

  AnalisadorEstatistico();
  virtual ~AnalisadorEstatistico();
  AnalisadorEstatistico(const AnalisadorEstatistico&) = delete;
  AnalisadorEstatistico& operator=(const AnalisadorEstatistico&) = delete;

  // Counts the current cycle once; nothing outside cycles 1..6000. The counting reads a plain
  // picture and the settings, so that the live coach (its world model's view) and a recorded
  // match (a state filled one frame at a time) are counted by the same rules. Returns whether
  // the cycle was counted.
  bool analisarCiclo(const WorldState& state, const StatsSettings& settings);
  // The live coach's call: the count on its view, then the prediction-error measurement (with
  // mAnalisadorPadrao set), which runs the motion model with the server parameters ss.
  void analisarCiclo(const WorldState& state, const StatsSettings& settings,
                     const ServerSettings& ss);
  void analisarLocalizacao(const WorldState& state);
  void avaliarPossibilidadeDeDesvio(const WorldState& state);
  void analisarPosse(const WorldState& state, const StatsSettings& settings);
  // Where the ball should be next cycle if nobody touches it, with a margin of 5 % of its speed.
  void atualizarAreaExpectativa(const WorldState& state);
  // One cycle of the prediction-error measurement (only with mAnalisadorPadrao set).
  void analisarErroPredicao(const WorldState& state, const ServerSettings& ss);

  // The settings the live coach counts with: the kick radius its queries use for a client of
  // the view's agent type, and the server's full-state flags.
  static StatsSettings settingsOf(const WorldState& view, const coachview::QueryContext& context) {
    StatsSettings settings;
    settings.dKickRadius = context.kickRadius(view.getAgentObjectType());
    settings.bFullStateLeft = context.ss->getFullStateLeft();
    settings.bFullStateRight = context.ss->getFullStateRight();
    return settings;
  }

  // The result line on os (the standard output by default).
  void imprimirResumoEstatisticas(const WorldState& state, const StatsSettings& settings);
  void imprimirResumoEstatisticas(const WorldState& state, const StatsSettings& settings,
                                  std::ostream& os);
  // Appends the result line to the statistics file, whole or not at all (a line that went in
  // part, on a full disk, is cut off again); with a provenance log set, then appends the line's
  // record beside the file. When the file cannot be opened or written, says so on the error
  // stream and writes the line to the standard output instead (no record then). Whether the line
  // reached the file.
  bool imprimirResumoEstatisticasArquivo(const WorldState& state, const StatsSettings& settings);

  // The sixteen fields, tab-separated, with their line end: names, side and goals from the
  // state, full state from the settings.
  std::string linhaResumo(const WorldState& state, const StatsSettings& settings) const;

  // The statistics file, "estatisticas.tsv" in the working directory unless set.
  const std::string& getArquivoEstatisticas() const { return mArquivoEstatisticas; }
  void setArquivoEstatisticas(const std::string& strArquivo) { mArquivoEstatisticas = strArquivo; }
  // Where the record of each line written goes (nullptr, the default: no records). Not owned.
  void setProvenance(ProvenanceLog* provenance) { mProvenance = provenance; }

  int getCiclosTotais() const;
  int getCiclosTotaisBolaRolando() const;
  int getContadorLocalizacaoEmJogo(GrandesZonasT z) const { return mContadorLocalizacaoEmJogo[z]; }
  int getContadorLocalizacaoParada(GrandesZonasT z) const { return mContadorLocalizacaoParada[z]; }
  int getContadorPosse(TimesComNeutroT t) const { return mContadorPosse[t]; }
  TimesComNeutroT getPosseAtual() const { return mPosseAtual; }
  int getUltimoCicloAnalisado() const { return mUltimoCicloAnalisado; }
  // Measurement index to object: 0 the ball, 1..11 teammates, 12..22 opponents.
  ObjectT getObjetoDinamico(int i) const;

 private:
  static GrandesZonasT zonaDe(double x);

  int mUltimoCicloAnalisado = -1;
  // Kept per team for a fuller report; nothing counts them yet (so marked, for compilers that
  // warn of unused private fields).
  [[maybe_unused]] int mContadorGols[TIME_MAX] = {};
  [[maybe_unused]] int mContadorTirosDeMeta[TIME_MAX] = {};
  [[maybe_unused]] int mContadorEscanteios[TIME_MAX] = {};
  [[maybe_unused]] int mContadorLaterais[TIME_MAX] = {};
  [[maybe_unused]] int mContadorImpedimentos[TIME_MAX] = {};
  [[maybe_unused]] int mContadorFaltas[TIME_MAX] = {};
  int mContadorLocalizacaoEmJogo[ZONA_MAX] = {};
  int mContadorLocalizacaoParada[ZONA_MAX] = {};
  int mContadorPosse[TIME_NTR_MAX] = {};
  bool mIsPossivelDesvio = false;
  TimesComNeutroT mPosseCasoDesvie = TIME_NTR_NEUTRO;
  TimesComNeutroT mPosseAtual = TIME_NTR_NEUTRO;
  VecPosition mMinimos = VecPosition(0, 0);
  VecPosition mMaximos = VecPosition(0, 0);
  // Output of the prediction-error measurement; nothing opens it, so with the measurement
  // switched on it reports that it cannot write.
  std::ofstream mStreamSaidaPadrao;
  int mUltimoCicloBolaParada = 0;
  int mCiclosPredicao = 6;
  const int mTotalDinamicos = 23;
  bool mAnalisadorPadrao = false;
  // Per measured object, the positions predicted for the coming cycles, oldest first.
  std::vector<std::deque<VecPosition>> mPredicoes;
  std::string mArquivoEstatisticas = "estatisticas.tsv";
  ProvenanceLog* mProvenance = nullptr;
};
