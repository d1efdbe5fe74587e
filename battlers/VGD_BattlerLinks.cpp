#include "battlers/VGD_BattlerLinks.h"

#include "shell/VekMessagePool.h"

namespace fbw {

void TVekgBattlerLinks::QueueMessageLine(const std::string &Line) {
  if (VekMessagePool)
    VekMessagePool->Add(Line);
}

} // namespace fbw
