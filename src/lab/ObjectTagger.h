#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "soccer/SoccerTypes.h"

// Labels the objects a sample involves by role ("Cobrador", "Recebedor", "Adversario", ...), so
// that later phases find them again. Tags are ordered byte-wise; the entries of one tag keep
// the order they were added in. An object may carry several tags, a tag may name several
// objects, and the same pair may be stored twice.
class ObjectTagger {
 public:
  void Tag(const std::string& tag, ObjectT obj);
  bool IsTagged(const std::string& tag) const;
  // The objects of the tag in tagging order; empty when none.
  std::vector<ObjectT> GetTagged(const std::string& tag) const;
  // The first object of the tag; throws std::runtime_error when the tag is absent.
  ObjectT GetSingle(const std::string& tag) const;
  // Every tagged object once, in ascending ObjectT order.
  std::vector<ObjectT> GetAll() const;
  // Removes every entry of the tag; how many there were.
  std::size_t Untag(const std::string& tag);

  bool empty() const { return mTaggeds.empty(); }
  void clear() { mTaggeds.clear(); }

 private:
  std::multimap<std::string, ObjectT> mTaggeds;
};
