// The sample game's first house (see the header).
#include "tools/samplegame/SampleHouse.h"

#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SampleVoyage.h"

namespace fbw::sample {

void AddSampleHouseDoors(TVekMap &Map) {
  if (Map.Id == StartMapId) // in, just above the room's door, facing up
    AddDoor(Map, HouseDoorX, HouseDoorY, HouseMapId, RoomDoorX, RoomDoorY - 1, 1);
  else if (Map.Id == HouseMapId) // out, just below the house's door, facing down
    AddDoor(Map, RoomDoorX, RoomDoorY, StartMapId, HouseDoorX, HouseDoorY + 1, 3);
}

} // namespace fbw::sample
