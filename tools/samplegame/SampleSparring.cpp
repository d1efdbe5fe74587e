// The sample game's sparring master (see the header).
#include "tools/samplegame/SampleSparring.h"

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SampleVoyage.h"

namespace fbw::sample {

namespace {
enum : int32_t {
  cShowMessage = 10110,
  cMessageLine = 20110,
  cShowChoices = 10140,
  cChoiceCase = 20140,
  cChoicesEnd = 20141,
  cChangeHp = 10460, // heroes, recover or lose, operand kind and value, may kill
  cEnd = 0,
};
} // namespace

// Appends a new event on each call, so it should run once for the town.
void AddSampleSparring(TVekMap &Map) {
  if (Map.Id != TownMapId)
    return;
  TVekEventItem &Master = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Master.Name = "Sparring master";
  Master.X = SparringX;
  Master.Y = SparringY;
  Master.Pages.Clear();
  TVekEventPageItem &Page = *Master.Pages.GetOrCreate(1);
  TVekEventScriptList &C = Page.Commands;
  C.Clear();
  C.Add(cShowMessage, 0, "Care for a practice bout?", {});
  C.Add(cShowChoices, 0, "", {2});
  // The parameter is the number of the choice, counted from 0 in the order shown, and the commands
  // at level 1 after it are its answer.
  C.Add(cChoiceCase, 0, "Spar", {0});
  // After the party come 1 for lose, 0 for a plain number, the amount, and 0 for may not kill: a
  // member with 10 HP is left with 1.
  C.Add(cChangeHp, 1, "", {0, 0, 1, 0, SparringDamage, 0}); // the whole party, never knocked out
  C.Add(cShowMessage, 1, "Ha! Not bad at all.", {});
  // Adds a second line to the message just before it, so it must follow that command directly.
  C.Add(cMessageLine, 1, "A potion or a Heal will mend those bruises.", {});
  C.Add(cChoiceCase, 0, "Not now", {1});
  C.Add(cShowMessage, 1, "Come back when you're ready.", {});
  C.Add(cChoicesEnd, 0, "", {});
  C.Add(cEnd, 0, "", {});
  Page.SheetName = HeroSheetName;
  Page.SheetIndex = 5;
  Page.Direction = 2;
  Page.Layer = 1;
  Page.Trigger = 0;
}

} // namespace fbw::sample
