// Small game databases built with the program's own classes, shared by the
// data tests, the dump's golden tests and the generators of the fuzz seeds.
#pragma once
#include <memory>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_ChipSet.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"

namespace fbw::fixtures {

// A database that sets a few fields of every table built so far, with
// Shift-JIS and quote bytes in its strings.
inline void FillSmallDataBase(TVekDataBase& D) {
  // D is the current database only while this function runs. The one that was current before comes
  // back on return, so a test holding two databases keeps its globals.
  TDataBaseScope Scope(D);
  D.System->TitlePicture = "Title";
  D.System->SystemGraphic = "System1";
  D.System->BoatSheet = "Vehicle";
  D.System->SetPartyMembers({1, 3});
  D.System->SetMenuCommands({1, 2, 3, 4});
  D.System->TitleMusic.FileName = "Opening";
  D.System->TitleMusic.Volume = 80;
  D.System->DecisionSound.FileName = "Decide";
  D.System->DecisionSound.Tempo = 120;
  D.System->TeleportEraseTransition = 3;
  D.System->TestBackdrop = "Grass";
  // GetOrCreate adds record 1 if the list lacks it, so the result can be used without a null
  // check.
  TVekTestPlayerItem* Tester = D.System->TestParty.GetOrCreate(1);
  Tester->HeroId = 2;
  Tester->Level = 10;
  Tester->Equipment[0] = 5;
  D.Vocabulary->SetTerm(TVekVocabulary::tmCurrency, "G");
  D.Vocabulary->SetTerm(TVekVocabulary::tmBattleStart, "Monsters \"appear\"!");
  D.Vocabulary->SetTerm(TVekVocabulary::tmYes, "\x82\xCD\x82\xA2"); // Shift-JIS "hai"
  D.Vocabulary->GetShopTerms(0)->Greeting = "Welcome.";
  D.Vocabulary->GetInnTerms(1)->ChoiceStay = "Stay";
  // SetCount(3) makes switches 1 to 3. It has to come before FindById(2), which returns null for
  // an id the list does not hold.
  D.Switches->SetCount(3);
  D.Switches->FindById(2)->Name = "Door open";
  D.Variables->SetCount(2);
  D.Variables->FindById(1)->Name = "Gold found";
  D.CommonEvents->SetCount(2);
  TVekCommonEventItem* Cmn = D.CommonEvents->FindById(2);
  Cmn->Name = "Clock";
  Cmn->Trigger = 4;
  Cmn->SwitchFlag = true;
  Cmn->SwitchId = 2;
  // Cleared first, so the event holds exactly the three commands added below, whatever a new event
  // starts with.
  Cmn->Commands.Clear();
  Cmn->Commands.Add(10110, 0, "Tick", {});
  // The -5 puts a negative parameter through the writer, the reader and the dump.
  Cmn->Commands.Add(10220, 0, "", {0, 1, 1, 0, 0, -5});
  Cmn->Commands.Add(0, 0, "", {});
  // ---- the record tables: heroes to tile sets ----
  D.States->SetCount(2);
  D.States->FindById(2)->Name = "Poison";
  // The tables not resized here are used through record 1, which a newly made database already
  // holds. Pass a new or reset database: FindById(1) is not checked for null.
  D.Attributes->FindById(1)->Name = "Fire";
  TVekPlayerItem* Hero = D.Heroes->FindById(1);
  Hero->Name = "Alex";
  Hero->SetParam(0, 1, 48);
  // The ranks are sized to two before rank 2 is set, matching the two states made above.
  Hero->SetStateRankCount(2);
  Hero->StateRanks.Set(2, 0);
  Hero->Learning.GetOrCreate(1)->SkillId = 1;
  Hero->BattleCommands = {1, -1, -1, -1, -1, -1, 0};
  D.Jobs->FindById(1)->Name = "Monk";
  D.Skills->FindById(1)->Name = "Fire";
  D.Skills->FindById(1)->Sound.FileName = "Blaze";
  D.Items->FindById(1)->Name = "Sword";
  D.Items->FindById(1)->ItemType = itWeapon;
  D.Monsters->FindById(1)->Name = "Slime";
  TVekMonGroupItem* Troop = D.MonsterGroups->FindById(1);
  Troop->Members.GetOrCreate(1)->X = 160;
  Troop->EventPages.FindById(1)->Trigger.Flags = btTurn;
  D.Terrains->FindById(1)->Name = "Grass";
  D.Animations->FindById(1)->Name = "Slash";
  D.Animations->FindById(1)->Frames.SetCount(1);
  D.ChipSets->FindById(1)->FileName = "World";
  D.Battle->Commands.FindById(1)->Name = "Fight";
  D.BattlerAnimations->FindById(1)->Speed = 10;
}

// Saving also advances the system record's SaveCounter, so two calls on one database return bytes
// that differ in that field.
inline std::vector<uint8_t> SaveDataBase(TVekDataBase& D) {
  TMemoryStream S;
  D.SaveToStream(S);
  return S.Bytes();
}

} // namespace fbw::fixtures
