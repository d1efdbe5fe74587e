// TVekMessagePool: the queue of text lines waiting for the message box,
// first in, first out. Level-up texts and battle results are added here;
// the interpreters take them out page by page. An empty line is a page
// break for its readers.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace fbw {

class TVekMessagePool {
public:
  int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
  void Clear() { Lines.clear(); }
  void Add(std::string Text) { Lines.push_back(std::move(Text)); }
  // Takes the first line out; the queue must not be empty (callers test
  // Count first); an empty queue gives an empty line.
  void Pop(std::string &Text);

private:
  std::deque<std::string> Lines;
};

// The one queue, owned by the main form; nullptr while none exists.
extern TVekMessagePool *VekMessagePool;

} // namespace fbw
