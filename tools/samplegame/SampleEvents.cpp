// The sample game's event scripts (see the header).
#include "tools/samplegame/SampleEvents.h"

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
std::vector<int32_t> Number(int32_t Id, int32_t Operation, int32_t N) { return {0, Id, 0, Operation, 0, N}; }

} // namespace

void AddSampleItems(TVekDataBase &D) {
  D.Items->SetCount(2);
  TVekItemItem *Potion = D.Items->GetById(PotionId);
  Potion->Name = "Potion";
  Potion->ItemType = itMedicine;
  Potion->Price = 20;
  TVekItemItem *Ether = D.Items->GetById(EtherId);
  Ether->Name = "Ether";
  Ether->ItemType = itMedicine;
  Ether->Price = 60;
}

void AddSampleEvents(TVekMap &Map) {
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
  C.Add(Variables, 0, "", Number(1, 0, 7));              // v1 = 7
  C.Add(Variables, 0, "", Number(1, 3, 6));              // v1 = 42
  C.Add(Variables, 0, "", {0, 2, 0, 0, 1, 1});           // v2 = v1 = 42
  C.Add(Variables, 0, "", Number(2, 4, 5));              // v2 = 42 div 5 = 8
  C.Add(Variables, 0, "", Number(3, 0, -7));             // v3 = -7
  C.Add(Variables, 0, "", Number(3, 5, 2));              // v3 = -7 mod 2 = -1
  C.Add(Variables, 0, "", Number(4, 0, 9999999));        // v4 = 9999999
  C.Add(Variables, 0, "", Number(4, 1, 5));              // stays 9999999
  C.Add(Variables, 0, "", Number(5, 0, 10));             // v5 = 10
  C.Add(Variables, 0, "", Number(5, 4, 0));              // divided by 0 divides by 1: 10
  C.Add(Variables, 0, "", {1, 6, 8, 0, 0, 3});           // v6 .. v8 = 3
  C.Add(Switches, 0, "", {0, 2, 0, 0});                  // s2 on
  C.Add(Switches, 0, "", {1, 3, 5, 0});                  // s3 .. s5 on
  C.Add(Switches, 0, "", {0, 4, 0, 2});                  // s4 toggled off
  C.Add(Gold, 0, "", {0, 0, 500});                       // gold 500
  C.Add(Gold, 0, "", {1, 0, 120});                       // gold 380
  C.Add(Items, 0, "", {0, 0, PotionId, 0, 3});           // 3 potions
  C.Add(Items, 0, "", {0, 0, PotionId, 0, 200});         // at most 99
  C.Add(Items, 0, "", {0, 0, EtherId, 1, 6});            // as many ethers as v6: 3
  C.Add(Timer, 0, "", {0, 0, 10, 0, 0, 0});              // timer 1: 10 s, 659 frames
  C.Add(Branch, 0, "", {1, 1, 0, 42, 0});                // if v1 = 42
  C.Add(Variables, 1, "", Number(9, 0, 1));              //   v9 = 1
  C.Add(Else, 0, "", {});
  C.Add(Variables, 1, "", Number(9, 0, 2));              //   v9 = 2
  C.Add(BranchEnd, 0, "", {});
  C.Add(Loop, 0, "", {});                                // loop
  C.Add(Variables, 1, "", Number(10, 1, 1));             //   v10 += 1
  C.Add(Branch, 1, "", {1, 10, 0, 5, 1});                //   if v10 >= 5
  C.Add(Break, 2, "", {});                               //     break
  C.Add(BranchEnd, 1, "", {});
  C.Add(LoopEnd, 0, "", {});                             // v10 = 5
  C.Add(Switches, 0, "", {0, 1, 0, 0});                  // s1 on: the quiet page
  C.Add(0, 0, "", {});
  // Page 2, while switch 1 is on: started by the decision key, with nothing to say.
  TVekEventPageItem *Quiet = Steward->Pages.GetOrCreate(2);
  Quiet->Condition.Flags = TVekEventCondition::cfSwitchA;
  Quiet->Condition.SwitchA = 1;
  Quiet->Trigger = 0;
  Quiet->Layer = 0;
}

} // namespace fbw::sample
