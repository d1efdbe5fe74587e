// The sample game's journeys: the terrains that let the boat over the
// water, a small island in the lake that only the boat reaches, a gate in
// the cliff of the start map and a second town behind it, joined by two
// door events that teleport the party there and back.
#pragma once
#include <vector>

#include "tools/samplegame/SampleData.h"

namespace fbw {
class TVekDataBase;
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// The second town's map id, and the cells the doors lead to.
inline constexpr int32_t TownMapId = 3;
inline constexpr int32_t GateX = 6, GateY = 0;           // the gate in the start map's cliff
inline constexpr int32_t TownDoorX = 10, TownDoorY = 14; // the town's door back

// Terrain 1 land, 2 water (boat and ship), 3 deep water (ship only), and
// the tile set's terrain of each water kind.
void AddSampleTerrains(TVekDataBase &D);
// The island in the lake and the gate on the start map; map 3, the town.
void AddSampleTravels(std::vector<TSampleMap> &Maps);
// A door: an event below the characters, started when the party steps on
// it, that teleports the party to the cell ToX, ToY of map ToMap with the
// facing (1 up, 2 right, 3 down, 4 left).
void AddDoor(TVekMap &Map, int32_t X, int32_t Y, int32_t ToMap, int32_t ToX, int32_t ToY, int32_t Facing);
// The door events of a map about to be written.
void AddSampleDoors(TVekMap &Map);

} // namespace fbw::sample
