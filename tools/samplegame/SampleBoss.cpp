// The sample game's boss (see the header).
#include "tools/samplegame/SampleBoss.h"

#include "data/DataBaseObj.h"
#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SampleMonsters.h"

namespace fbw::sample {

namespace {
enum : int32_t {
  cShowMessage = 10110,
  cSwitches = 10210, // single switch, id, -, 0 on / 1 off
  cStartBattle = 10710,
  cMessageLine = 20110,
  cVictory = 20710,
  cBattleEnd = 20713,
  cEnemyHp = 13110, // troop index, 0 recover, amount kind, amount
  cEnd = 0,
};
constexpr uint16_t SwitchACondition = 1 << 0, PartyTurnCondition = 1 << 3, EnemyHpCondition = 1 << 5;
constexpr int32_t VillageMapId = StartMapId;
} // namespace

void AddSampleBossPages(TVekDataBase &D) {
  TVekMonGroupItem *Troop = D.MonsterGroups->FindById(BossTroop);
  if (!Troop)
    return;
  // The ogre's experience lifts a fresh party a level (a level 2 needs at
  // most 650 in every class of the sample), in either of its forms: it is
  // mostly beaten enraged.
  for (int32_t Id : {OgreMonster, EnragedOgreMonster})
    if (TVekMonsterItem *Ogre = D.Monsters->FindById(Id))
      Ogre->Exp = BossExp;
  TVekBattleEventPage &Pages = Troop->EventPages;
  Pages.Clear();
  // Before the first action of turn 0, once.
  TVekBattleEventPageItem &Roar = *Pages.GetOrCreate(1);
  Roar.Trigger.Flags = SwitchACondition | PartyTurnCondition;
  Roar.Trigger.SwitchA = BossRoarSwitch;
  Roar.Trigger.TurnA = 0;
  Roar.Trigger.TurnB = 0;
  Roar.Commands.Clear();
  Roar.Commands.Add(cSwitches, 0, "", {0, BossRoarSwitch, 0, 1});
  Roar.Commands.Add(cShowMessage, 0, "The ogre roars! The ground shakes!", {});
  Roar.Commands.Add(cEnd, 0, "", {});
  // After an action that leaves the ogre (troop index 0) at half its HP or less, once.
  TVekBattleEventPageItem &Heal = *Pages.GetOrCreate(2);
  Heal.Trigger.Flags = SwitchACondition | EnemyHpCondition;
  Heal.Trigger.SwitchA = BossHealSwitch;
  Heal.Trigger.EnemyIndex = 0;
  Heal.Trigger.EnemyHpMin = 0;
  Heal.Trigger.EnemyHpMax = 50;
  Heal.Commands.Clear();
  Heal.Commands.Add(cSwitches, 0, "", {0, BossHealSwitch, 0, 1});
  Heal.Commands.Add(cShowMessage, 0, "The ogre gulps a root. Its wounds close!", {});
  Heal.Commands.Add(cEnemyHp, 0, "", {0, 0, 0, BossHeal});
  Heal.Commands.Add(cEnd, 0, "", {});
}

void AddSampleBoss(TVekMap &Map) {
  if (Map.Id != VillageMapId)
    return;
  TVekEventItem &Ogre = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Ogre.Name = "Ogre";
  Ogre.X = BossX;
  Ogre.Y = BossY;
  Ogre.Pages.Clear();
  TVekEventPageItem &Page = *Ogre.Pages.GetOrCreate(1);
  TVekEventScriptList &C = Page.Commands;
  C.Clear();
  C.Add(cShowMessage, 0, "A huge ogre blocks the shore!", {});
  C.Add(cMessageLine, 0, "A brass key hangs from its belt.", {});
  C.Add(cSwitches, 0, "", {0, BossRoarSwitch, 0, 0});
  C.Add(cSwitches, 0, "", {0, BossHealSwitch, 0, 0});
  // The troop by number, the map's backdrop, no escape, a defeat the end of the game.
  C.Add(cStartBattle, 0, "", {0, BossTroop, 0, 0, 0, 0, 0});
  C.Add(cVictory, 0, "", {});
  C.Add(cShowMessage, 1, "The ogre staggers off into the hills.", {});
  C.Add(cMessageLine, 1, "It left the brass key behind!", {});
  C.Add(cSwitches, 1, "", {0, BossBeatenSwitch, 0, 0});
  C.Add(cBattleEnd, 0, "", {});
  C.Add(cEnd, 0, "", {});
  Page.SheetName = HeroSheetName;
  Page.SheetIndex = 6;
  Page.Direction = 3;
  Page.Layer = 1;
  Page.Trigger = 0;
  // Beaten: gone from the map.
  TVekEventPageItem &Gone = *Ogre.Pages.GetOrCreate(2);
  Gone.Commands.Clear();
  Gone.Commands.Add(cEnd, 0, "", {});
  Gone.Condition.Flags = TVekEventCondition::cfSwitchA;
  Gone.Condition.SwitchA = BossBeatenSwitch;
  Gone.SheetName = "";
  Gone.Layer = 0;
  Gone.Trigger = 0;
}

} // namespace fbw::sample
