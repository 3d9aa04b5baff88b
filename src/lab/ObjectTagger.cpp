/*
 * Keeps tag–object pairs in one multimap keyed by tag, so every lookup by tag is an ordered range
 * scan, and GetAll merges all tags' objects through a set to drop repeats.
 */
#include "lab/ObjectTagger.h"

#include <set>
#include <stdexcept>

void ObjectTagger::Tag(const std::string& tag, ObjectT obj) {
  mTaggeds.emplace(tag, obj);  // after the entries of an equal tag
}

bool ObjectTagger::IsTagged(const std::string& tag) const {
  return mTaggeds.count(tag) > 0;
}

std::vector<ObjectT> ObjectTagger::GetTagged(const std::string& tag) const {
  std::vector<ObjectT> objects;
  auto range = mTaggeds.equal_range(tag);
  for (auto it = range.first; it != range.second; ++it) objects.push_back(it->second);
  return objects;
}

ObjectT ObjectTagger::GetSingle(const std::string& tag) const {
  auto it = mTaggeds.lower_bound(tag);  // find may land on any entry of the tag
  // lower_bound gives the first entry not below the tag. It is that tag's first entry only when
  // its key matches exactly; otherwise the tag is absent.
  if (it == mTaggeds.end() || it->first != tag)
    throw std::runtime_error("ObjectTagger::GetSingle() No tag parameter found");
  return it->second;
}

std::vector<ObjectT> ObjectTagger::GetAll() const {
  std::set<ObjectT> objects;
  for (const auto& entry : mTaggeds) objects.insert(entry.second);
  return std::vector<ObjectT>(objects.begin(), objects.end());
}

std::size_t ObjectTagger::Untag(const std::string& tag) {
  return mTaggeds.erase(tag);
}
