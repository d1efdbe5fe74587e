// The sample game's steward (see the header).
#include "tools/samplegame/SampleSteward.h"

#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_Event.h"
#include "data/VD_Item.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleData.h"

namespace fbw::sample {

namespace {

enum : int32_t {
  Switches = 10210,
  Variables = 10220,
  Timer = 10230,
  Gold = 10310,
  Items = 10320,
  Branch = 12010,
  Else = 22010,
  BranchEnd = 22011,
  Loop = 12210,
  LoopEnd = 22210,
  Break = 12220,
};

// Variable Id := Operation of its value and the number N (0 set, 1 add, 2
// subtract, 3 multiply, 4 divide, 5 remainder).
std::vector<int32_t> Number(int32_t Id, int32_t Operation, int32_t N) {
  return {0, Id, 0, Operation, 0, N};
}

} // namespace

void AddSampleStewardData(TVekDataBase &D) {
  TVekItemItem *Elixir = D.Items->GetOrCreate(StewardElixirId);
  Elixir->Name = "Elixir";
  Elixir->ItemType = itMedicine;
  Elixir->Price = 200;
  Elixir->HpPercent = Elixir->SpPercent = 100; // everything back
  TVekItemItem *Ether = D.Items->GetOrCreate(StewardEtherId);
  Ether->Name = "Ether";
  Ether->ItemType = itMedicine;
  Ether->Price = 60;
  Ether->SpPoints = 20;
}

void AddSampleSteward(TVekMap &Map) {
  if (Map.Id != StartMapId)
    return;
  TVekEventItem *Steward = Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Steward->Name = "Steward";
  Steward->X = StewardX;
  Steward->Y = StewardY;
  TVekEventPageItem *Page = Steward->Pages.GetOrCreate(1);
  Page->Trigger = 3; // autorun
  Page->Layer = 0;
  TVekEventScriptList &C = Page->Commands;
  C.Clear();
  C.Add(Variables, 0, "", Number(21, 0, 7));           // v21 = 7
  C.Add(Variables, 0, "", Number(21, 3, 6));           // v21 = 42
  C.Add(Variables, 0, "", {0, 22, 0, 0, 1, 21});       // v22 = v21 = 42
  C.Add(Variables, 0, "", Number(22, 4, 5));           // v22 = 42 div 5 = 8
  C.Add(Variables, 0, "", Number(23, 0, -7));          // v23 = -7
  C.Add(Variables, 0, "", Number(23, 5, 2));           // v23 = -7 mod 2 = -1
  C.Add(Variables, 0, "", Number(24, 0, 9999999));     // v24 = 9999999
  C.Add(Variables, 0, "", Number(24, 1, 5));           // stays 9999999
  C.Add(Variables, 0, "", Number(25, 0, 10));          // v25 = 10
  C.Add(Variables, 0, "", Number(25, 4, 0));           // divided by 0 divides by 1: 10
  C.Add(Variables, 0, "", {1, 26, 28, 0, 0, 3});       // v26 .. v28 = 3
  C.Add(Switches, 0, "", {0, 22, 0, 0});               // s22 on
  C.Add(Switches, 0, "", {1, 23, 25, 0});              // s23 .. s25 on
  C.Add(Switches, 0, "", {0, 24, 0, 2});               // s24 toggled off
  C.Add(Gold, 0, "", {0, 0, 500});                     // gold 500
  C.Add(Gold, 0, "", {1, 0, 120});                     // gold 380
  C.Add(Items, 0, "", {0, 0, StewardEtherId, 0, 3});   // 3 ethers
  C.Add(Items, 0, "", {0, 0, StewardEtherId, 0, 200}); // at most 99
  C.Add(Items, 0, "", {0, 0, StewardElixirId, 1, 26}); // as many elixirs as v26: 3
  C.Add(Timer, 0, "", {0, 0, 10, 0, 0, 0});            // timer 1: 10 s, 659 frames
  C.Add(Branch, 0, "", {1, 21, 0, 42, 0});             // if v21 = 42
  C.Add(Variables, 1, "", Number(29, 0, 1));           //   v29 = 1
  C.Add(Else, 0, "", {});
  C.Add(Variables, 1, "", Number(29, 0, 2)); //   v29 = 2
  C.Add(BranchEnd, 0, "", {});
  C.Add(Loop, 0, "", {});                    // loop
  C.Add(Variables, 1, "", Number(30, 1, 1)); //   v30 += 1
  C.Add(Branch, 1, "", {1, 30, 0, 5, 1});    //   if v30 >= 5
  C.Add(Break, 2, "", {});                   //     break
  C.Add(BranchEnd, 1, "", {});
  C.Add(LoopEnd, 0, "", {});             // v30 = 5
  C.Add(Switches, 0, "", {0, 21, 0, 0}); // s21 on: the quiet page
  C.Add(0, 0, "", {});
  // Page 2, while switch 21 is on: started by the decision key, with nothing to say.
  TVekEventPageItem *Quiet = Steward->Pages.GetOrCreate(2);
  Quiet->Condition.Flags = TVekEventCondition::cfSwitchA;
  Quiet->Condition.SwitchA = StewardFirst;
  Quiet->Trigger = 0;
  Quiet->Layer = 0;
}

} // namespace fbw::sample
