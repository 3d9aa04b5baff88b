#pragma once

#include <cstdint>

// One part of the world state that the hand-over copies as a unit, with a version number.
//
// The data is read through get() and written only through edit(), which raises the version
// before it hands out the data: no writer can change the section without marking it. Copies
// carry the version along, so two sections of one lineage (the reception copy and the copies
// taken from it) with the same version hold the same data, and copyFrom skips the copy.
//
// A reference from edit() serves one write and is not kept across a hand-over: a write through
// it after the section was copied would not be marked again.
template <typename Data>
class StateSection {
 public:
  const Data& get() const { return mData; }
  Data& edit() {
    ++mVersion;
    return mData;
  }
  std::uint64_t getVersion() const { return mVersion; }

  // Makes this section equal to `source`; copies the data only when the versions differ.
  // Returns whether it copied.
  bool copyFrom(const StateSection& source) {
    if (mVersion == source.mVersion) return false;
    mData = source.mData;
    mVersion = source.mVersion;
    return true;
  }

 private:
  Data mData{};
  std::uint64_t mVersion = 0;
};
