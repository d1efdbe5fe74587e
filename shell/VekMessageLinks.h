// The message box and the message-line queue as the map and the event
// interpreter reach them: one seam object each, made here over the two and
// installed by their owner (the main form), which keeps them alive as long
// as the box and the queue.
#pragma once
#include <memory>

namespace fbw {

class TVekMessageWindow;
class TVekMessagePool;
class TVekgMessageLinks;
class TVekgScripterMessageLinks;

std::unique_ptr<TVekgMessageLinks> MakeMessageLinks(TVekMessageWindow &Window);
std::unique_ptr<TVekgScripterMessageLinks> MakeScripterMessageLinks(TVekMessageWindow &Window,
                                                                    TVekMessagePool &Pool);

} // namespace fbw
