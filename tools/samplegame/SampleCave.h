// The sample game's cave: map 4, a dungeon the generator carves anew each
// time the party enters it, reached through a cave mouth on the island in
// the lake of the start map. Going in tints the screen a cold blue and
// fills the cave with fog; the lamp beside the arrival leads back out
// to the island and lifts both.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/samplegame/SampleData.h"

namespace fbw {
class TVekMap;
} // namespace fbw

namespace fbw::sample {

inline constexpr int32_t CaveMapId = 4;
inline constexpr int32_t CaveWidth = 24, CaveHeight = 18;
// The cave mouth on the island, and the island cell the way out leads to.
inline constexpr int32_t CaveMouthX = 25, CaveMouthY = 4;
inline constexpr int32_t IslandX = 24, IslandY = 4;
// Where the party arrives in the cave, and the lamp just left of it that leads out.
inline constexpr int32_t CaveArrivalX = 3, CaveArrivalY = 4;
inline constexpr int32_t CaveLampX = 2, CaveLampY = 4;
// The cave's tint (red, green, blue, saturation; 100 each is none) and its weather.
inline constexpr int32_t CaveRed = 60, CaveGreen = 70, CaveBlue = 110, CaveSaturation = 70;
inline constexpr int32_t CaveWeather = 3, CaveWeatherStrength = 1; // fog, middling

// Map 4 and the cave mouth's tile on the start map.
void AddSampleCaveMap(std::vector<TSampleMap> &Maps);
// Map 4's generator settings and lamp; the start map's cave mouth.
void AddSampleCave(TVekMap &Map);

} // namespace fbw::sample
