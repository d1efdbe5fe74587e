// The sample game's ending (see the header).
#include "tools/samplegame/SampleEnding.h"

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleBoss.h"
#include "tools/samplegame/SampleCave.h"

namespace fbw::sample {

namespace {
// Adds a chest with two pages to the cave map and leaves other maps alone. Page 1 has no condition
// and tells that the chest is locked; page 2 needs BossBeatenSwitch and takes over once it is on.
// Its messages close the tale, then the game returns to the title.
enum : int32_t {
  cShowMessage = 10110,
  cMessageLine = 20110,
  cReturnToTitle = 12510,
  cEnd = 0,
};
} // namespace

void AddSampleEnding(TVekMap &Map) {
  if (Map.Id != CaveMapId)
    return;
  // The new id is one past the event count, so with four events the chest becomes event 5. That id
  // must still be free.
  TVekEventItem &Chest = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Chest.Name = "Treasure";
  Chest.X = TreasureX;
  Chest.Y = TreasureY;
  // Locked until the ogre is beaten and its key is the party's.
  TVekEventPageItem &Locked = *Chest.Pages.GetOrCreate(1);
  Locked.SheetName = "";
  Locked.SheetIndex = utChest; // drawn as the chest tile
  Locked.Layer = 1;
  Locked.Trigger = 0; // the action key
  Locked.Commands.Clear();
  Locked.Commands.Add(cShowMessage, 0, "The chest is locked with a brass lock.", {});
  Locked.Commands.Add(cMessageLine, 0, "The ogre on the lake shore has the key.", {});
  Locked.Commands.Add(cEnd, 0, "", {});
  TVekEventPageItem &Page = *Chest.Pages.GetOrCreate(2);
  // The flag makes the page test SwitchA; the switch number alone would not set a condition.
  Page.Condition.Flags = TVekEventCondition::cfSwitchA;
  Page.Condition.SwitchA = BossBeatenSwitch;
  Page.SheetName = "";
  Page.SheetIndex = utChest;
  Page.Layer = 1;
  Page.Trigger = 0;
  TVekEventScriptList &C = Page.Commands;
  C.Clear();
  C.Add(cShowMessage, 0, "The brass key turns. In the chest lies", {});
  C.Add(cMessageLine, 0, "the Lantern of the Deep. Its light fills", {});
  C.Add(cMessageLine, 0, "the cave, and the fog drifts away from", {});
  C.Add(cMessageLine, 0, "the village for good.", {});
  C.Add(cShowMessage, 0, "\\N[1] goes home a hero.", {});
  C.Add(cMessageLine, 0, "THE END. Thank you for playing!", {});
  // Must follow the messages, or the closing text would not be shown.
  C.Add(cReturnToTitle, 0, "", {});
  C.Add(cEnd, 0, "", {});
}

} // namespace fbw::sample
