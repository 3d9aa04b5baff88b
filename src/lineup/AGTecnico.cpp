#include "lineup/AGTecnico.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "lineup/LineupReport.h"
#include "lineup/LineupTables.h"
#include "lineup/classHeterogeneo.h"
#include "runtime/RandomSequence.h"

namespace {

constexpr int kPopulation = 125;
constexpr int kGenes = AGTecnico::kGenes;
constexpr int kGenerations = 34;
constexpr int kTypeDraws = 18;  // a draw mod 18 picks one of the server's types

// Weights of the four trade-off scores by gene (player 2 + gene). -100 rewards the first
// parameter of a pair (player_decay, dash_power_rate, kickable_margin, extra_stamina),
// +100 the second (low inertia_moment, stamina_inc_max, low kick_rand, effort).
constexpr double kWeights[kGenes][4] = {
    {-100, 100, -100, 100},  {-100, 100, -100, 100},   {-100, 100, -100, 100},
    {-100, 100, -100, 100},  {-100, -100, -100, -100}, {-100, -100, -100, -100},
    {-100, 100, -100, 100},  {-100, -100, 100, -100},  {-100, -100, 100, -100},
    {-100, -100, 100, -100},
};

// The weighted score of a type's trade-offs, for the weights of one gene.
double weightedScore(const double* w, const std::array<double, 4>& t) {
  return w[0] * t[0] + w[1] * t[1] + w[2] * t[2] + w[3] * t[3];
}

}  // namespace

AGTecnico::AGTecnico() = default;

AGTecnico::~AGTecnico() {
  funcaoLibera();
}

void AGTecnico::setWorld(WorldModel* wm) {
  WM = wm;
  mWorldTypes.setWorld(wm);
  mTypes = &mWorldTypes;
}

void AGTecnico::setPlayerTypes(const PlayerTypeSource* types) {
  mTypes = types != nullptr ? types : &mNoTypes;
}

void AGTecnico::setSearchForm(SearchForm form) {
  mForm = form;
}

void AGTecnico::setEvaluationObserver(EvaluationObserver observer) {
  mObserver = std::move(observer);
}

int* AGTecnico::gerandoEscalacao() {
  prob_crossover = 0.3;
  prob_mutacao = 0.01;
  num_Cromoss = kPopulation;
  num_Genes = kGenes;
  s_star = -2147483647;
  geracoes = 1;
  fo_star = -std::numeric_limits<double>::infinity();
  mRated.fill(false);
  allocateTables();

  createInitialPopulation();
  const bool fast = mForm == SearchForm::Fast;
  RouletteScale parents(fast ? slots().parentCount() : 0);
  RouletteScale survivors(fast ? slots().rows() : 0);
  while (geracoes <= kGenerations) {
    const bool firstGeneration = geracoes == 1;
    breedChildren(fast ? &parents : nullptr);
    geracoes++;
    selectSurvivors(firstGeneration, fast ? &survivors : nullptr);
  }
  reportLineup(fo_star, ind_star, num_Genes);
  return ind_star;
}

void AGTecnico::funcaoLibera() {
  releaseTables();
  mRated.fill(false);
}

void AGTecnico::releaseTables() {
  libera_vetor_double(fo);
  libera_vetor(ind_star);
  libera_vetor_double(fo_sobrev);
  libera_matriz(pop, mTableRows);
  libera_matriz(pop_sobrev, mSurvivorRows);
  libera_vetor_double(mOccupiedFitness);
  fo = nullptr;
  ind_star = nullptr;
  fo_sobrev = nullptr;
  pop = nullptr;
  pop_sobrev = nullptr;
  mOccupiedFitness = nullptr;
  mTableRows = 0;
  mSurvivorRows = 0;
}

// Tables of a previous search are released first, so a search always starts afresh.
void AGTecnico::allocateTables() {
  releaseTables();
  mTableRows = slots().rows();
  mSurvivorRows = num_Cromoss;
  fo = cria_vetor_double(mTableRows);
  ind_star = cria_vetor(num_Genes);
  pop = cria_matriz(mTableRows, num_Genes);
  pop_sobrev = cria_matriz(mSurvivorRows, num_Genes);
  fo_sobrev = cria_vetor_double(mSurvivorRows);
  mOccupiedFitness = cria_vetor_double(mTableRows);
}

// Slots 0 to N, each with ten different types; the first best one found is kept.
void AGTecnico::createInitialPopulation() {
  for (int slot = 0; slot < slots().initialCount(); slot++) {
    for (int gene = 0; gene < num_Genes; gene++) pop[slot][gene] = escolheTipo(slot, gene);
    fo[slot] = funcaoFitness(slot);
    if (mObserver) mObserver(slot, pop[slot], fo[slot]);
    if (fo[slot] > fo_star) keepIfBest(slot);
  }
}

// Pairs of parents drawn by roulette from the parents' slots breed the children's slots
// by one-point crossover; a pair is kept with the crossover probability.
void AGTecnico::breedChildren(RouletteScale* parents) {
  const PopulationSlots layout = slots();
  if (parents != nullptr) parents->build(layout.parentCount(), fo);
  auto drawParent = [&]() {
    return parents != nullptr ? parents->draw() : roleta(layout.parentCount(), fo);
  };
  for (int pair = 0; pair < layout.pairCount(); pair++) {
    int p1 = 0;
    int p2 = 0;
    do {
      p1 = drawParent();
      p2 = drawParent();
    } while (!(prob_crossover > randomico(0, 1)));
    const int cut = programRandom().next() % num_Genes;
    const int childA = layout.childA(pair);
    const int childB = layout.childB(pair);
    for (int g = 0; g < num_Genes; g++) {
      pop[childA][g] = g < cut ? pop[p1][g] : pop[p2][g];
      pop[childB][g] = g < cut ? pop[p2][g] : pop[p1][g];
    }
    mutate(childA);
    mutate(childB);
    evaluate(childA);
    evaluate(childB);
  }
}

void AGTecnico::mutate(int slot) {
  if (randomico(0, 1) < prob_mutacao) {
    const int gene = programRandom().next() % num_Genes;
    pop[slot][gene] = escolheTipo(slot, num_Genes);
  }
}

// A child with a repeated type takes part in the population but is never the result.
void AGTecnico::evaluate(int slot) {
  fo[slot] = funcaoFitness(slot);
  if (mObserver) mObserver(slot, pop[slot], fo[slot]);
  if (fo[slot] > fo_star && !checaCromossomo(slot)) keepIfBest(slot);
}

void AGTecnico::keepIfBest(int slot) {
  fo_star = fo[slot];
  s_star = slot;
  for (int g = 0; g < num_Genes; g++) ind_star[g] = pop[slot][g];
}

// N survivors drawn by roulette from every occupied slot; they become the parents' slots
// of the next generation, and the other slots are cleared. The survivors' rows change places
// with the parents' rows (rows of num_Genes genes both), so each survivor is copied once.
void AGTecnico::selectSurvivors(bool firstGeneration, RouletteScale* scale) {
  const PopulationSlots layout = slots();
  const int occupied = layout.occupiedCount(firstGeneration);
  for (int i = 0; i < occupied; i++)
    mOccupiedFitness[i] = fo[layout.occupiedSlot(i, firstGeneration)];
  if (scale != nullptr) scale->build(occupied, mOccupiedFitness);
  for (int i = 0; i < num_Cromoss; i++) {
    const int drawn = scale != nullptr ? scale->draw() : roleta(occupied, mOccupiedFitness);
    const int slot = layout.occupiedSlot(drawn, firstGeneration);
    std::copy_n(pop[slot], num_Genes, pop_sobrev[i]);
    fo_sobrev[i] = fo[slot];
  }
  for (int slot = 0; slot < layout.parentCount(); slot++) {
    std::swap(pop[slot], pop_sobrev[slot]);
    fo[slot] = fo_sobrev[slot];
  }
  for (int slot = layout.parentCount(); slot < layout.rows(); slot++) {
    std::fill_n(pop[slot], num_Genes, 0);
    fo[slot] = 0.0;
  }
}

// The fast form adds the scores rateType keeps for each gene, the literal form scores every
// gene afresh; both add the same values in the same order.
double AGTecnico::funcaoFitness(int slot) {
  double fitness = 0.0;
  const int* genes = pop[slot];
  if (mForm == SearchForm::Literal) {
    for (int g = 0; g < num_Genes; g++) {
      const double* w = kWeights[g];
      fitness += calculaFitnessTipo(w[0], w[1], w[2], w[3], genes[g]);
    }
    return fitness;
  }
  for (int g = 0; g < num_Genes; g++) {
    if (!mRated[genes[g]]) rateType(genes[g]);
    fitness += mScores[g][genes[g]];
  }
  return fitness;
}

double AGTecnico::calculaFitnessTipo(double peso_trade_1, double peso_trade_2, double peso_trade_3,
                                     double peso_trade_4, int id_Tipo) {
  if (mForm == SearchForm::Literal || !mRated[id_Tipo]) rateType(id_Tipo);
  const double w[4] = {peso_trade_1, peso_trade_2, peso_trade_3, peso_trade_4};
  return weightedScore(w, mTradeOffs[id_Tipo]);
}

// Refreshes the copy of the type's parameters, runs the inference engine on them and keeps
// the type's score at every gene.
void AGTecnico::rateType(int id) {
  m_player_types[id] = mTypes->getInfoHeteroPlayer(id);
  const HeteroPlayerSettings& p = m_player_types[id];
  double t[4];
  classHeterogeneoInferenceEngine(p.dPlayerDecay, p.dInertiaMoment, p.dDashPowerRate,
                                  p.dStaminaIncMax, p.dKickableMargin, p.dKickRand, p.dExtraStamina,
                                  p.dEffortMax, &t[0], &t[1], &t[2], &t[3]);
  for (int k = 0; k < 4; k++) mTradeOffs[id][k] = fixValue(t[k]);
  for (int g = 0; g < kGenes; g++) mScores[g][id] = weightedScore(kWeights[g], mTradeOffs[id]);
  mRated[id] = true;
}

int AGTecnico::escolheTipo(int slot, int j) {
  for (;;) {
    const int type = programRandom().next() % kTypeDraws;
    bool accepted = type != 0;
    for (int g = 0; accepted && g < j; g++) accepted = pop[slot][g] != type;
    if (accepted) return type;
  }
}

bool AGTecnico::checaCromossomo(int slot) {
  for (int g = 0; g < num_Genes; g++)
    for (int h = g + 1; h < num_Genes; h++)
      if (pop[slot][g] == pop[slot][h]) return true;
  return false;
}

int AGTecnico::roleta(int n, double* fo_pop) {
  return ::roleta(n, fo_pop);
}

double AGTecnico::randomico(double min, double max) {
  return ::randomico(min, max);
}

double AGTecnico::fixValue(double value) {
  return value > -1e-15 && value < 1e-15 ? 0.0 : value;
}
