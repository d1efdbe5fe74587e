// One step of a battle animation shown on one side of the battle, the
// party's or the troop's: each animation frame lasts two battle frames; the
// frame's screen flash goes to the screen, its battler flash and shake to
// the target member (or every member for the whole side), a shake of kind 2
// shakes the screen, and odd steps play the frame's sounds.
#pragma once
#include <cstdint>
#include <functional>

namespace fbw {

class TVekAnimationGraphic;
class TVekgUnitItem;

// Steps Frame; false once the animation has ended. Target is a member
// index, -1 the whole side or -2 the screen; Member answers the member at
// an index below Count (or nullptr).
bool StepSideAnimation(TVekAnimationGraphic &Graphic, int32_t &Frame, int32_t Target, int32_t Count,
                       const std::function<TVekgUnitItem *(int32_t)> &Member);

} // namespace fbw
