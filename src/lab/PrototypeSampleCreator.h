#pragma once

// A sample factory that makes every new sample as a copy of a prototype.
template <class SampleT>
class PrototypeSampleCreator {
 public:
  using SampleType = SampleT;

  SampleT Create() const { return mSample; }
  SampleT getPrototype() const { return mSample; }
  void setPrototype(const SampleT& sample) { mSample = sample; }

 private:
  SampleT mSample;
};
