// The sample game's ending: a chest in the far corner of the cave, locked
// until the ogre is beaten. Opening it then tells the close of the tale,
// and the game returns to the title.
#pragma once
#include <cstdint>

namespace fbw {
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// Where the chest stands in the cave (the generator keeps its cell and
// the cells around it open, and joins them to the rest of the cave).
inline constexpr int32_t TreasureX = 20, TreasureY = 14;

// The chest's event, on the cave map only.
void AddSampleEnding(TVekMap &Map);

} // namespace fbw::sample
