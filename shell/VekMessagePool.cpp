// The message-line queue (see the header).
#include "shell/VekMessagePool.h"

namespace fbw {

TVekMessagePool *VekMessagePool = nullptr;

void TVekMessagePool::Pop(std::string &Text) {
  if (Lines.empty()) {
    Text.clear();
    return;
  }
  Text = std::move(Lines.front());
  Lines.pop_front();
}

} // namespace fbw
