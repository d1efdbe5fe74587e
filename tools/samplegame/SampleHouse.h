// The sample game's first house: the door of the left house on the start
// map leads into map 2, the room inside, and its door leads back out.
#pragma once
#include <cstdint>

namespace fbw {
class TVekMap;
} // namespace fbw

namespace fbw::sample {

// The room inside the house.
inline constexpr int32_t HouseMapId = 2;
// The house's door on the start map, and the room's door in its bottom wall.
inline constexpr int32_t HouseDoorX = 5, HouseDoorY = 7;
inline constexpr int32_t RoomDoorX = 6, RoomDoorY = 8;

// The door events of the start map and of the room.
void AddSampleHouseDoors(TVekMap &Map);

} // namespace fbw::sample
