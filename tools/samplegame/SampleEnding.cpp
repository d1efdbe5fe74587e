// The sample game's ending (see the header).
#include "tools/samplegame/SampleEnding.h"

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleCave.h"

namespace fbw::sample {

namespace {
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
  TVekEventItem &Chest = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Chest.Name = "Treasure";
  Chest.X = TreasureX;
  Chest.Y = TreasureY;
  TVekEventPageItem &Page = *Chest.Pages.GetOrCreate(1);
  Page.SheetName = "";
  Page.SheetIndex = utChest; // drawn as the chest tile
  Page.Layer = 1;
  Page.Trigger = 0; // the action key
  TVekEventScriptList &C = Page.Commands;
  C.Clear();
  C.Add(cShowMessage, 0, "In the chest lies the Lantern of the Deep.", {});
  C.Add(cMessageLine, 0, "Its light fills the cave, and the fog", {});
  C.Add(cMessageLine, 0, "drifts away from the village for good.", {});
  C.Add(cShowMessage, 0, "\\N[1] goes home a hero.", {});
  C.Add(cMessageLine, 0, "THE END. Thank you for playing!", {});
  C.Add(cReturnToTitle, 0, "", {});
  C.Add(cEnd, 0, "", {});
}

} // namespace fbw::sample
