#pragma once

#include <string>
#include <vector>

// A first-in-first-out queue of command texts, filled during one laboratory step and sent at
// its end. Copies are independent. It holds a few texts at most, so a vector serves: an empty
// one allocates nothing, and a step that queues nothing costs nothing.
class MessagingQueue {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  void push(const std::string& s) { mQueue.push_back(s); }
  void pop() { mQueue.erase(mQueue.begin()); }
  std::string& front() { return mQueue.front(); }
  const std::string& front() const { return mQueue.front(); }
  std::string& back() { return mQueue.back(); }
  const std::string& back() const { return mQueue.back(); }
  bool empty() const { return mQueue.empty(); }
  std::size_t size() const { return mQueue.size(); }
  void clear() { mQueue.clear(); }

  const_iterator begin() const { return mQueue.begin(); }
  const_iterator end() const { return mQueue.end(); }

  // The texts in queue order.
  std::vector<std::string> AsMessageVector() const { return mQueue; }

 private:
  std::vector<std::string> mQueue;
};
