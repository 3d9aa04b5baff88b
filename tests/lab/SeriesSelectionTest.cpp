// -x: only the named experiments of a series go on to the run, in series order, each built
// with the draws of a whole series.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lab/PassTestSupport.h"
#include "lab/SeriesSelectionReader.h"
#include "lab/StaticExperimentReader.h"
#include "lab/directpass/PasseDiretoExperimento.h"
#include "runtime/RandomSequence.h"
#include "worldmodel/Formations.h"

namespace {

class NamedExperiment : public IExperiment {
 public:
  explicit NamedExperiment(std::string name) : mName(std::move(name)) {}
  ExperimentResult Run() override { return ExperimentResult(); }
  int getNrSamples() const override { return 1; }
  void setNrSamples(int) override {}
  std::string getName() const override { return mName; }

 private:
  std::string mName;
};

// A registry holding `iCount` experiments named "0", "1", ...
void fill(StaticExperimentReader& registry, int iCount) {
  for (int k = 0; k < iCount; ++k)
    registry.Add(std::make_unique<NamedExperiment>(std::to_string(k)));
}

std::string namesRead(ExperimentReader& reader) {
  std::string names;
  while (reader) names += reader.Read()->getName();
  return names;
}

TEST(SeriesSelectionTest, HandsOnTheNamedExperimentsInSeriesOrder) {
  struct Case {
    std::string letters;
    std::string names;    // of the experiments handed on, in order
    std::string unknown;  // letters beyond the series
  };
  const Case cases[] = {
      {"A", "0", ""},    {"ACE", "024", ""}, {"ECA", "024", ""}, {"IHGFEDCBA", "012345678", ""},
      {"AAE", "04", ""}, {"I", "8", ""},     {"J", "", "J"},     {"AJZ", "0", "JZ"},
      {"JJ", "", "J"},   {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    StaticExperimentReader registry;
    fill(registry, 9);
    SeriesSelectionReader selection(registry, c.letters);
    EXPECT_FALSE(registry) << "the whole series is read at once";
    EXPECT_EQ(c.unknown, selection.UnknownLetters());
    EXPECT_EQ("ABCDEFGHI", selection.SeriesLetters());
    EXPECT_EQ(9, selection.SeriesLength());
    // The positions of what is handed on, in its order: here the names themselves.
    std::string positions;
    for (int iPosition : selection.ChosenPositions()) positions += std::to_string(iPosition);
    EXPECT_EQ(c.names, positions);
    EXPECT_EQ(c.names, namesRead(selection));
  }
  StaticExperimentReader empty;
  SeriesSelectionReader none(empty, "A");
  EXPECT_EQ("A", none.UnknownLetters());
  EXPECT_EQ("", none.SeriesLetters());
  EXPECT_FALSE(none);
}

class SeriesSelectionDrawsTest : public LabWorldTest {
 protected:
  SeriesSelectionDrawsTest() { wm.setOpponentTeamName("Other"); }

  // The sides of the experiments handed on, by the letter at the end of their names, and the
  // generator's next draw after the series was built from `seed`.
  std::vector<std::pair<char, LadoPasse>> sides(unsigned seed, const std::string& letters,
                                                int* pNextDraw) {
    programRandom().seed(seed);
    StaticExperimentReader registry;
    experimento_passe_direto(registry, &wm, nullptr, formations);
    SeriesSelectionReader selection(registry, letters.empty() ? "ABCDEFGHI" : letters);
    *pNextDraw = programRandom().next();
    std::vector<std::pair<char, LadoPasse>> result;
    while (selection) {
      std::unique_ptr<IExperiment> e = selection.Read();
      const auto& pass = dynamic_cast<const PasseDiretoExperimento&>(*e);
      result.emplace_back(e->getName().back(),
                          pass.getPrototype().getDadosAdversarios()[0].getLadoPasse());
    }
    return result;
  }

  Formations formations{nullptr, FT_INITIAL, 0};
};

// An experiment run alone stands on the same side of the pass as in the whole series, and the
// run goes on with the generator where the whole series leaves it.
TEST_F(SeriesSelectionDrawsTest, EachChosenExperimentKeepsItsSideFromTheWholeSeries) {
  for (unsigned seed : {1u, 7u, 1234u}) {
    SCOPED_TRACE(seed);
    int iWholeNext = 0;
    const auto whole = sides(seed, "", &iWholeNext);
    ASSERT_EQ(9u, whole.size());
    for (const std::string letters : {"A", "CEH", "IB", "ABCDEFGHI"}) {
      SCOPED_TRACE(letters);
      int iNext = 0;
      const auto chosen = sides(seed, letters, &iNext);
      EXPECT_EQ(iWholeNext, iNext);
      ASSERT_EQ(std::string(letters).size(), chosen.size());
      for (const auto& [letter, lado] : chosen)
        EXPECT_EQ(whole[letter - 'A'].second, lado) << letter;
    }
  }
}

}  // namespace
