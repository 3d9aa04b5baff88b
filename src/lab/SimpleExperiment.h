#pragma once

#include "lab/GenericExperiment.h"
#include "lab/PrototypeSampleCreator.h"

// An experiment whose samples are copies of one prototype sample.
template <class SampleT>
class SimpleExperiment : public GenericExperiment<PrototypeSampleCreator<SampleT>> {
 public:
  ~SimpleExperiment() override = default;
};
