// Fuzz target: a trainer scenario file, written by hand. Any text must be either refused with a
// reason, or read into a scenario every draw of which puts each role on the field, with its
// success labels among its outcomes' labels; never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lab/scenario/ScenarioDraw.h"
#include "lab/scenario/ScenarioReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const scenario::ScenarioReadResult read = scenario::readScenarioText(text);
  if (!read.ok()) {
    if (read.strError.empty() || read.iLine < 0 || read.errorText("f").empty()) std::abort();
    return 0;
  }
  const scenario::Scenario& s = *read.scenario;
  if (!scenario::isScenarioName(s.name) || s.samples < 1 || s.timeLimit < 1) std::abort();
  if (s.placementOrder.size() != s.roles.size()) std::abort();
  for (const std::string& label : s.successLabels) {
    bool bKnown = false;
    for (const std::string& known : s.labels()) bKnown = bKnown || known == label;
    if (!bKnown) std::abort();
  }
  RandomSequence random(static_cast<unsigned>(size));
  for (int k = 0; k < 4; ++k) {
    const scenario::SampleDraw draw = scenario::drawSample(s, random);
    for (const scenario::Point& p : draw.roles) {
      const bool bOnField = std::fabs(p.x) <= scenario::kFieldHalfLength + 1e-9 &&
                            std::fabs(p.y) <= scenario::kFieldHalfWidth + 1e-9;
      if (!bOnField) std::abort();
    }
    if (!std::isfinite(draw.ball.x) || !std::isfinite(draw.ball.y)) std::abort();
  }
  return 0;
}
