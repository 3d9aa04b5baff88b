#pragma once

#include <array>
#include <functional>

#include "lineup/LineupRoulette.h"
#include "lineup/PlayerTypeSource.h"
#include "lineup/WorldPlayerTypes.h"
#include "runtime/HeteroPlayerSettings.h"

// How a search does its work; both forms draw the same random numbers and give the same
// line-up and fitness values. A type's score depends only on its parameters and the
// weights of the gene's position, and the parents' fitness values do not change while
// their children are bred, so the fast form rates each type once per search and builds
// each roulette scale once per generation.
enum class SearchForm {
  Fast,
  Literal,  // the inference engine for every gene scored, a fresh scale for every draw
};

// Called after each chromosome the search scores: its slot, its ten genes, its fitness.
using EvaluationObserver = std::function<void(int slot, const int* genes, double fitness)>;

// Where a generation's chromosomes lie in the search's tables of 2N slots (N = 125):
//
//   slot  0 ............ N-1 | N              | N+1  N+2 | N+3  N+4 | ... | 2N-2  2N-1
//         parents            | one more       | pair 0   | pair 1   | ... | last pair
//         (the survivors     | initial        |  children A and B of one crossover,
//          after a           | chromosome;    |  (N-1)/2 pairs filling the slots to
//          generation)       | empty after    |  the end of the table (N odd)
//                            | generation 1   |
//
// Parents are drawn from slots 0 to N-1 only; survivors from every occupied slot, taken in
// slot order, and they become slots 0 to N-1 of the next generation.
struct PopulationSlots {
  int size;  // N

  int rows() const { return 2 * size; }
  // The initial population: slots 0 to N.
  int initialCount() const { return size + 1; }
  // Parents come from the first N slots.
  int parentCount() const { return size; }
  int pairCount() const { return (size - 1) / 2; }
  // Child A of a pair; child B is the next slot.
  int childA(int pair) const { return size + 1 + 2 * pair; }
  int childB(int pair) const { return childA(pair) + 1; }
  // Slot N holds a chromosome only in the first generation.
  bool isOccupied(int slot, bool firstGeneration) const { return slot != size || firstGeneration; }
  int occupiedCount(bool firstGeneration) const { return firstGeneration ? rows() : rows() - 1; }
  // The slot of the i-th occupied slot in slot order.
  int occupiedSlot(int i, bool firstGeneration) const {
    return i < size || firstGeneration ? i : i + 1;
  }
};

// Genetic search for the line-up of the ten field players 2 to 11: a chromosome holds one
// player-type id per player (gene g for player g + 2), its fitness is the weighted sum of
// the fuzzy trade-off scores of its types. Types are drawn from 1 to 17; type 0, the
// default type, is never chosen.
class AGTecnico {
 public:
  // Genes of a chromosome: one per field player, 2 to 11.
  static constexpr int kGenes = 10;

  AGTecnico();
  virtual ~AGTecnico();
  AGTecnico(const AGTecnico&) = delete;
  AGTecnico& operator=(const AGTecnico&) = delete;

  // The world model whose player types the searches read (not owned). Replaces any table
  // set with setPlayerTypes.
  void setWorld(WorldModel* wm);
  // Where the parameters of the player types come from instead (not owned; it must outlive
  // the searches). Until a source or a world model is set every type reads as all zeros.
  void setPlayerTypes(const PlayerTypeSource* types);
  void setSearchForm(SearchForm form);
  void setEvaluationObserver(EvaluationObserver observer);

  // Runs the whole search and returns the type ids for players 2 to 11, in this order.
  // The result stays valid until funcaoLibera or the next search.
  int* gerandoEscalacao();
  // Releases the search's tables; the returned line-up is invalid afterwards.
  void funcaoLibera();

  // Fitness of the chromosome in a slot of the current search's population.
  double funcaoFitness(int slot);
  // Weighted trade-off score of one player type.
  double calculaFitnessTipo(double peso_trade_1, double peso_trade_2, double peso_trade_3,
                            double peso_trade_4, int id_Tipo);
  // Draws a type for gene j of a slot: not 0 and not in genes 0 to j-1 of the slot.
  int escolheTipo(int slot, int j);
  // True when two genes of the slot hold the same type.
  bool checaCromossomo(int slot);
  int roleta(int n, double* fo_pop);
  double randomico(double min, double max);
  // 0 for values strictly between -1e-15 and 1e-15, else the value.
  double fixValue(double value);

  double getBestFitness() const { return fo_star; }
  int getBestSlot() const { return s_star; }
  int getPopulationSize() const { return num_Cromoss; }
  // The slot layout of the current search (of no slots before a search).
  PopulationSlots slots() const { return {num_Cromoss}; }
  // Fitness by slot after a search: the survivors of the last generation in slots 0 to
  // N-1. Null before a search and after funcaoLibera.
  const double* getFitnessTable() const { return fo; }
  // Genes by slot after a search, laid out like the fitness table.
  const int* const* getPopulation() const { return pop; }

 private:
  void allocateTables();
  void releaseTables();
  void createInitialPopulation();
  void breedChildren(RouletteScale* parents);
  void mutate(int slot);
  void evaluate(int slot);
  void keepIfBest(int slot);
  void selectSurvivors(bool firstGeneration, RouletteScale* scale);
  void rateType(int id);

  int num_Cromoss = 0;
  int num_Genes = 0;
  int** pop = nullptr;
  int** pop_sobrev = nullptr;
  int* ind_star = nullptr;
  int geracoes = 0;
  double* fo = nullptr;
  double* fo_sobrev = nullptr;
  double fo_star = 0.0;
  int s_star = 0;
  double prob_crossover = 0.0;
  double prob_mutacao = 0.0;
  WorldModel* WM = nullptr;
  std::array<HeteroPlayerSettings, kPlayerTypeCount> m_player_types{};

  PlayerTypeTable mNoTypes;
  WorldPlayerTypes mWorldTypes;
  const PlayerTypeSource* mTypes = &mNoTypes;
  SearchForm mForm = SearchForm::Fast;
  EvaluationObserver mObserver;
  // Trade-off scores of each type, and whether this search has rated the type yet.
  std::array<std::array<double, 4>, kPlayerTypeCount> mTradeOffs{};
  std::array<bool, kPlayerTypeCount> mRated{};
  // Weighted score of each rated type at each gene (the fast form's fitness terms).
  std::array<std::array<double, kPlayerTypeCount>, kGenes> mScores{};
  // Fitness of the occupied slots in slot order, for the survivors' roulette.
  double* mOccupiedFitness = nullptr;
  int mTableRows = 0;
  int mSurvivorRows = 0;
};
