#pragma once

#include <string>
#include <vector>

#include "labreport/ResultsFile.h"

// The direct-pass series as one SVG picture. Left: one row per experiment (positions A to I
// first), with the measured share of correct passes as a bar, its 95% Wilson interval as a
// whisker, the model's expected probability as a diamond, and the figures in text: share,
// interval, model, sample count; a given-up experiment shows its reason. Right: a sketch of
// the pitch around the pass with the kicker's spot, the target and the nine nominal opponent
// points. strSourceName (the results file's name) is shown in the heading.
std::string seriesChartSvg(const std::vector<ExperimentRecord>& records,
                           const std::string& strSourceName);
