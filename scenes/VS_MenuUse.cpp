// The menu's item, skill and teleport screens: the inventory and a
// member's skills, the target list, and what medicines, books, seeds,
// skill items and recovery skills do to heroes outside battle; field
// skills teleport, escape or turn on a switch and leave the menu.
#include <algorithm>

#include "data/VD_Animation.h"
#include "data/VD_Item.h"
#include "data/VD_MapTree.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "scenes/MenuCommon.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Menu.h"
#include "shell/GameParts.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Teleport.h"

namespace fbw {

using namespace menu;

namespace {

// Compared with an item's MedicineTarget. Items and skills number their scopes separately, so this
// value must not be tested against Skill->Scope.
constexpr int32_t ScopeWholeParty = 1;                             // items
constexpr int32_t SkillScopeUser = 2, SkillScopeOne = 3, SkillScopeParty = 4; // skills
// Skill types used straight from the menu; UseFieldSkill sends a skill of another type to the
// target window.
constexpr int32_t SkillTeleport = 1, SkillEscape = 2, SkillSwitch = 3;

// An id of 0 or less, or a table that is not loaded, gives null, so callers have one pointer to
// check.
const TVekItemItem *ItemRecord(int32_t Id) { return Id > 0 && DbItems ? DbItems->FindById(Id) : nullptr; }
const TVekSkillItem *SkillRecord(int32_t Id) { return Id > 0 && DbSkills ? DbSkills->FindById(Id) : nullptr; }

// Whether the hero may use the item: by class or by hero, as the database chooses.
bool UsableBy(const TVekItemItem &Item, const TVekgPlayerItem &H) {
  // The class flags are read one above the class id, so class id 0 reads entry 1, while the hero
  // flags take the id as it is. Without a system record the hero flags decide.
  if (DbSystem && DbSystem->UsabilityByClass != 0)
    return Item.GetClassUsable(H.ClassId() + 1) != 0;
  return Item.GetHeroUsable(H.Id) != 0;
}

// Conditions are numbered from 1 up to and including this count; with no table the loops over them
// do not run.
int32_t ConditionCount() { return DbStates ? DbStates->Count() : 0; }

// Called after a switch is set and before the menu is left; called earlier, the events would be
// refreshed against the old switch value.
void RefreshEvents() {
  if (VekgMap && VekgMap->Events)
    VekgMap->Events->RefreshAll();
}

// One use of a medicine on one hero; true when it did something.
bool ApplyItemToHero(const TVekItemItem &Item, TVekgPlayerItem &H) {
  if (!UsableBy(Item, H))
    return false;
  // Taken before healing and cures change it, so the end can tell a hero who was down. With a gain
  // of 95 and a cure that leaves him at 1 HP, the last step adds 94 and he ends at 95, not 96.
  const int32_t Before = H.Hp;
  if (Item.DeadOnly && Before != 0)
    return false;
  bool Done = false;
  // The percentage is taken first and rounded down: 255 max HP with 30 percent and 20 points gives
  // 76 + 20 = 96. The product is 64-bit so large values cannot overflow before the clamp.
  const int64_t HpGain = int64_t{H.MaxHp()} * Item.HpPercent / 100 + Item.HpPoints;
  // The recovery stands left of the || so it runs whatever Done holds. A gain below zero, such as
  // 10 percent of 200 less 50 points, is clamped to 0.
  if (Item.HpPercent > 0 || Item.HpPoints > 0)
    Done = H.RecoverHp(static_cast<int32_t>(std::clamp<int64_t>(HpGain, 0, INT32_MAX))) > 0 || Done;
  if (Item.SpPercent > 0 || Item.SpPoints > 0) {
    const int64_t SpGain = int64_t{H.MaxSp()} * Item.SpPercent / 100 + Item.SpPoints;
    Done = H.RecoverSp(static_cast<int32_t>(std::clamp<int64_t>(SpGain, 0, INT32_MAX))) > 0 || Done;
  }
  // A cure counts as an effect by itself, so a medicine can succeed on a hero whose HP and SP are
  // already full.
  for (int32_t C = 1; C <= ConditionCount(); ++C)
    if (Item.GetState(C) != 0 && H.ConditionTurns(C) > 0) {
      H.RemoveCondition(C);
      Done = true;
    }
  // Revived by a removed condition: the healing counts from 0 HP.
  if (Before == 0 && H.Hp > 0)
    H.RecoverHp(static_cast<int32_t>(std::clamp<int64_t>(HpGain - 1, 0, INT32_MAX)));
  // False makes UseItem sound the buzzer and keep the item, unless another member of the party was
  // helped.
  return Done;
}

// A skill's effect on one target; true when it did something.
bool ApplySkillToHero(const TVekSkillItem &Skill, TVekgPlayerItem &User, TVekgPlayerItem &Target) {
  // Worked out once, before the target changes, and used for HP, SP and the healing after a
  // revival alike.
  const int32_t A = User.SkillEffect(Skill.Id, Target);
  const bool WasDown = Target.Hp == 0;
  bool Done = false;
  if (Skill.AffectsHp)
    Done = Target.RecoverHp(A) > 0 || Done;
  if (Skill.AffectsSp)
    Done = Target.RecoverSp(A) > 0 || Done;
  // Runs after the HP and SP recovery, so WasDown has to be read before both.
  for (int32_t C = 1; C <= ConditionCount(); ++C) {
    if (Skill.GetState(C) == 0)
      continue;
    // ReverseStates 0 cures the marked conditions and 1 inflicts them. A condition already as
    // wanted leaves Done alone, so a skill that changes nothing costs nothing.
    if (Skill.ReverseStates == 0 && Target.ConditionTurns(C) > 0) {
      Target.RemoveCondition(C);
      Done = true;
      if (WasDown && Target.Hp > 0) {
        // For an HP skill the effect is in points: 50 heals 49 more after the revival. Otherwise
        // it is a percentage of max HP: 50 with 300 max HP gives 150 - 1 = 149. An effect of 0
        // comes to -1, which the clamp turns into 0.
        const int64_t Heal = Skill.AffectsHp ? int64_t{A} - 1 : int64_t{A} * Target.MaxHp() / 100 - 1;
        Target.RecoverHp(static_cast<int32_t>(std::clamp<int64_t>(Heal, 0, INT32_MAX)));
      }
    } else if (Skill.ReverseStates == 1 && Target.ConditionTurns(C) == 0) {
      Target.AddCondition(C);
      Done = true;
    }
  }
  return Done;
}

// The first sound of the skill's battle animation that is not "(OFF)".
void PlaySkillAnimationSound(const TVekSkillItem &Skill) {
  // A skill without an animation record stays silent; its effect has already been applied when
  // this is called.
  const TVekAnimationItem *Anim = DbAnimations ? DbAnimations->FindById(Skill.BattleAnimation) : nullptr;
  if (!Anim || !VekgSystem)
    return;
  for (int32_t I = 0; I < Anim->Timings.Count(); ++I) {
    const TVekSound &S = Anim->Timings.Items(I)->Sound;
    if (S.FileName != "(OFF)") {
      VekgSystem->PlaySound(S);
      return;
    }
  }
}

} // namespace

// ---- the target window ----

void TVekMenuStatusWindow2::Build() {
  InfoWindow1.Setup(0, 0, 136, 32, false);
  InfoWindow2.Setup(0, 32, 136, 32, false);
  Setup(136, 0, 184, 240, false);
  // The text and cursor start at 64 to leave room for the face that Draw puts 8 pixels from the
  // window's left edge.
  ItemLeft = 64;
  ItemWidth = 112;
  CursorHeight = 48;
  // The 48-pixel cursor leaves a gap of 10 between rows. Refresh, Draw and SetTargetCursor repeat
  // the 58 as a literal, so a new row height must be changed there as well.
  RowHeight = 58;
  // One row per member, so the cursor's index is also the member number that UseItem and UseSkill
  // pass to Member.
  VisibleRows = MemberCount();
  ItemCount = MemberCount();
  Refresh();
}

// Runs again after a successful use, so the HP, SP and condition shown are those after the effect.
void TVekMenuStatusWindow2::Refresh() {
  TVekWindow::Refresh();
  for (int32_t M = 0; M < MemberCount(); ++M) {
    TVekgPlayerItem *H = Member(M);
    if (!H)
      continue;
    const int32_t Y0 = M * 58;
    DrawText(64, Y0 + 8, H->GetName(), 0, true);
    DrawText(64, Y0 + 24, Term(TVekVocabulary::tmLevelShort), 1, true);
    DrawText(76, Y0 + 24, Format("%2d", H->GetLevel()), 0, true);
    DrawText(110, Y0 + 24, Term(TVekVocabulary::tmHpShort), 1, true);
    DrawText(122, Y0 + 24, Format("%4d", H->Hp), static_cast<TSystemColor>(H->HpColour()), true);
    DrawText(146, Y0 + 24, Format("/%4d", H->MaxHp()), 0, true);
    DrawText(64, Y0 + 40, H->StrongestConditionName(), static_cast<TSystemColor>(H->StrongestConditionColour()),
             true);
    DrawText(110, Y0 + 40, Term(TVekVocabulary::tmSpShort), 1, true);
    DrawText(128, Y0 + 40, Format("%3d", H->Sp), static_cast<TSystemColor>(H->SpColour()), true);
    DrawText(146, Y0 + 40, Format("/%4d", H->MaxSp()), 0, true);
  }
}

void TVekMenuStatusWindow2::Hide() {
  InfoWindow1.Hide();
  InfoWindow2.Hide();
  TVekWindow::Hide();
}

void TVekMenuStatusWindow2::Draw() {
  InfoWindow1.Draw();
  InfoWindow2.Draw();
  TVekWindow::Draw();
  if (!IsVisible())
    return;
  // Faces are drawn over the window on each Draw and not in Refresh, so they use screen
  // coordinates, with X and Y added, where the texts use window coordinates.
  for (int32_t M = 0; M < MemberCount(); ++M)
    VekgPartyInfo->DrawFace(M, X + 8, Y + M * 58 + 8);
}

// ---- the teleport list ----

void TVekTeleportWindow::Build() {
  Columns = 2;
  Setup(0, 160, 320, 80, false);
  // Entry 0 of the teleport list is left out: five entries give four rows. The lower bound keeps
  // an empty list at 0 rows instead of -1.
  ItemCount = VekgTeleport ? std::max(0, VekgTeleport->Count() - 1) : 0;
  SetActive(true);
  Refresh();
}

void TVekTeleportWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  // Row 0 shows entry 1. UpdateTeleport applies the same shift when it looks up the chosen row,
  // and the two must agree.
  TVekgTeleportItem *Dest = VekgTeleport ? VekgTeleport->GetByIndex(AIndex + 1) : nullptr;
  if (!Dest || !VekMapTree)
    return;
  if (const TVekMapTreeItem *Map = VekMapTree->FindById(Dest->MapId))
    DrawText(AX, AY, Map->Name, 0, false);
}

// ---- the screens ----

void TVekMenuScene::OpenItems() {
  BeginState(msItems);
  ItemWindow.Setup(0);
  FadeIn(20);
}

void TVekMenuScene::OpenSkills() {
  BeginState(msSkills);
  TVekgPlayerItem *H = Member(SelectedMember());
  SkillWindow.Setup(H ? H->Id : 0, -1);
  FadeIn(20);
}

// Must follow TargetWindow.Build, which sets the cursor height and item count that are overridden
// here.
void TVekMenuScene::SetTargetCursor(bool ForItem) {
  const TVekItemItem *Item = ForItem ? ItemRecord(UsedItemId) : nullptr;
  // UsedSkillId may still hold the skill of an earlier use, so for an item it counts only when
  // SkillItem is true.
  const TVekSkillItem *Skill = SkillRecord(UsedSkillId);
  const bool SkillItem = Item && (Item->ItemType == itSkillItem || Item->UsesSkill);
  const bool WholeParty = (Item && Item->ItemType == itMedicine && !Item->UsesSkill &&
                           Item->MedicineTarget == ScopeWholeParty) ||
                          ((SkillItem || !ForItem) && Skill && Skill->Scope == SkillScopeParty);
  const bool OnUser = (SkillItem || !ForItem) && Skill && Skill->Scope == SkillScopeUser;
  if (WholeParty) {
    // One cursor covers the whole party: four members give 4 * 58 - 10 = 222 pixels, the last
    // row's gap left off. An item count of 1 keeps it from moving.
    TargetWindow.CursorHeight = MemberCount() * 58 - 10;
    TargetWindow.ItemCount = 1;
  } else if (OnUser) {
    // The single cursor row is moved to the member chosen in the status window: index 2 gives 2 *
    // 58 + 8 = 124. Index stays 0 here, so UseSkill takes the target from the user and not from
    // the cursor.
    TargetWindow.ItemTop = StatusWindow.Index * 58 + 8;
    TargetWindow.ItemCount = 1;
  }
}

void TVekMenuScene::OpenItemTarget() {
  // The list position is stored before the window is hidden; ReturnToItems sets the list up anew
  // and restores it from these two fields.
  ItemTopRow = ItemWindow.TopRow;
  ItemIndex = ItemWindow.Index;
  BeginState(msItemTarget);
  ItemWindow.Hide();
  TargetWindow.Build();
  // The order matters: Build sets up the windows, then the cursor is shaped for the scope, and
  // SetIndex places it with that shape.
  SetTargetCursor(true);
  DrawItemHeader();
  TargetWindow.SetIndex(0);
  TargetWindow.SetActive(true);
  FadeIn(20);
}

void TVekMenuScene::OpenSkillTarget() {
  SkillTopRow = SkillWindow.TopRow;
  SkillIndex = SkillWindow.Index;
  BeginState(msSkillTarget);
  SkillWindow.Hide();
  TargetWindow.Build();
  // A nonzero UsedItemId means the skill comes from an item, so the header shows the item and its
  // count instead of the skill and its cost.
  SetTargetCursor(UsedItemId != 0);
  if (UsedItemId != 0)
    DrawItemHeader();
  else
    DrawSkillHeader();
  TargetWindow.SetIndex(0);
  TargetWindow.SetActive(true);
  FadeIn(20);
}

void TVekMenuScene::OpenTeleport() {
  // Both list positions are stored because the teleport list can be reached from either; on cancel
  // UsedItemId decides which one is restored.
  ItemTopRow = ItemWindow.TopRow, ItemIndex = ItemWindow.Index;
  SkillTopRow = SkillWindow.TopRow, SkillIndex = SkillWindow.Index;
  BeginState(msTeleport);
  ItemWindow.Hide();
  SkillWindow.Hide();
  TeleportWindow.Build();
  FadeIn(20);
}

void TVekMenuScene::ReturnToItems() {
  FadeOut(20);
  State = msItems;
  TargetWindow.Hide();
  TeleportWindow.Hide();
  ItemWindow.Setup(0);
  // With an empty list the clamp below would give index -1, so the restoring is skipped.
  if (ItemWindow.ItemCount > 0) {
    ItemWindow.SetTopRow(ItemTopRow);
    // Using up the last of an item can shorten the list: a stored index of 7 with seven entries
    // left becomes 6.
    ItemWindow.SetIndex(std::min(ItemIndex, ItemWindow.ItemCount - 1));
    ItemWindow.UpdateHelp();
  }
  FadeIn(20);
}

void TVekMenuScene::ReturnToSkills() {
  FadeOut(20);
  ClearScreen();
  State = msSkills;
  TargetWindow.Hide();
  TeleportWindow.Hide();
  TVekgPlayerItem *H = Member(SelectedMember());
  SkillWindow.Setup(H ? H->Id : 0, -1);
  if (SkillWindow.ItemCount > 0) {
    SkillWindow.SetTopRow(SkillTopRow);
    SkillWindow.SetIndex(std::min(SkillIndex, SkillWindow.ItemCount - 1));
    SkillWindow.UpdateHelp();
  }
  FadeIn(20);
}

void TVekMenuScene::DrawItemHeader() {
  TargetWindow.InfoWindow1.Refresh();
  TargetWindow.InfoWindow2.Refresh();
  const TVekItemItem *Item = ItemRecord(UsedItemId);
  if (Item)
    TargetWindow.InfoWindow1.DrawText(8, 8, Item->Name, 0, true);
  TargetWindow.InfoWindow2.DrawText(8, 8, Term(TVekVocabulary::tmOwned), 1, true);
  // The count is read from the party at each call, so calling this after UseItemOnce shows what is
  // left.
  TargetWindow.InfoWindow2.DrawText(116, 8, Format("%2d", VekgPartyInfo ? VekgPartyInfo->GetItemCount(UsedItemId) : 0),
                                    0, true);
}

void TVekMenuScene::DrawSkillHeader() {
  TargetWindow.InfoWindow1.Refresh();
  TargetWindow.InfoWindow2.Refresh();
  const TVekSkillItem *Skill = SkillRecord(UsedSkillId);
  if (!Skill)
    return;
  TargetWindow.InfoWindow1.DrawText(8, 8, Skill->Name, 0, true);
  TargetWindow.InfoWindow2.DrawText(8, 8, Term(TVekVocabulary::tmSkillCost), 1, true);
  TVekgPlayerItem *H = Member(SelectedMember());
  const int32_t Cost = H ? H->SkillSpCost(Skill->Id) : 0;
  // Digits are 6 pixels wide. A percentage cost below 100 takes two places from 110 and one of 100
  // or more three places from 104, so both end at 122.
  if (Skill->SpPercentMode == 0 || Skill->SpPercent < 100)
    TargetWindow.InfoWindow2.DrawText(Skill->SpPercentMode == 0 ? 110 : 110, 8,
                                      Format(Skill->SpPercentMode == 0 ? "%3d" : "%2d", Cost), 0, true);
  else
    TargetWindow.InfoWindow2.DrawText(104, 8, Format("%3d", Cost), 0, true);
}

void TVekMenuScene::UpdateItems() {
  ItemWindow.Update();
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    const int32_t Id = ItemWindow.SelectedItemId();
    const TVekItemItem *Item = ItemRecord(Id);
    if (!Item || !VekgPartyInfo || !VekgPartyInfo->CanUseItem(Id))
      return Buzzer();
    UsedItemId = Id;
    Decision();
    // UsesSkill overrides the item type: a medicine with that flag set goes to the skill branch
    // below.
    if (!Item->UsesSkill && (Item->ItemType == itMedicine || Item->ItemType == itSkillBook ||
                             Item->ItemType == itSeed)) {
      OpenItemTarget();
    } else if (!Item->UsesSkill && Item->ItemType == itSwitchItem) {
      VekgPartyInfo->UseItemOnce(Id);
      VekgSystem->SetSwitch(Item->SwitchId, 1);
      RefreshEvents();
      LeaveMenu();
    } else if (Item->UsesSkill || Item->ItemType == itSkillItem) {
      UsedSkillId = Item->SkillId;
      const TVekSkillItem *Skill = SkillRecord(UsedSkillId);
      // A normal skill needs a target first. Other types act through UseFieldSkill, where the
      // UsedItemId set above makes the item the price.
      if (Skill && Skill->IsNormalType())
        OpenItemTarget();
      else
        UseFieldSkill();
    }
    return;
  }
  if (Keys & CancelBit) {
    menu::Cancel();
    FadeOut(20);
    ItemWindow.Hide();
    State = msMain;
    TargetWindow.Hide();
    StatusWindow.Build();
    FadeIn(20);
  }
}

void TVekMenuScene::UpdateItemTarget() {
  TargetWindow.Update();
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit)
    UseItem();
  else if (Keys & CancelBit) {
    menu::Cancel();
    ReturnToItems();
  }
}

void TVekMenuScene::UseItem() {
  const TVekItemItem *Item = ItemRecord(UsedItemId);
  // The target window stays open after a use, so the last item may have gone since it was opened
  // and the count is tested again.
  if (!Item || !VekgPartyInfo || VekgPartyInfo->GetItemCount(UsedItemId) <= 0)
    return Buzzer();
  if (Item->ItemType == itSkillItem || Item->UsesSkill)
    return UseSkill();
  bool Done = false;
  TVekgPlayerItem *Target = Member(TargetWindow.Index);
  switch (Item->ItemType) {
  case itMedicine:
    if (Item->MedicineTarget == ScopeWholeParty) {
      // The call comes before || Done so that members after the first one helped are treated too.
      // The item is spent once for the whole party.
      for (int32_t M = 0; M < MemberCount(); ++M)
        if (TVekgPlayerItem *H = Member(M))
          Done = ApplyItemToHero(*Item, *H) || Done;
    } else if (Target) {
      Done = ApplyItemToHero(*Item, *Target);
    }
    break;
  case itSkillBook:
    // A hero who is down, may not use the book or already has the skill leaves Done false, and the
    // book is kept.
    if (Target && UsableBy(*Item, *Target) && Target->Hp > 0 && !Target->HasSkill(Item->SkillId)) {
      Target->LearnSkill(Item->SkillId);
      Done = true;
    }
    break;
  case itSeed:
    if (Target && UsableBy(*Item, *Target) && Target->Hp > 0) {
      // The position in this array is the stat number handed to AddStatModifier, from 0 for max HP
      // to 5 for agility; reordering it would raise the wrong stats.
      const int32_t Gains[6] = {Item->GainMaxHp,   Item->GainMaxSp, Item->GainAttack,
                                Item->GainDefence, Item->GainMind,  Item->GainAgility};
      for (int32_t K = 0; K < 6; ++K)
        Target->AddStatModifier(K, Gains[K]);
      Done = true;
    }
    break;
  default:
    break;
  }
  // Nothing is spent until an effect is confirmed; a use without effect ends here with the window
  // still open.
  if (!Done)
    return Buzzer();
  Sound(&TVekgSystem::GetItemUseSound);
  VekgPartyInfo->UseItemOnce(UsedItemId);
  TargetWindow.Refresh();
  // The refresh redraws the whole window, so the cell under the cursor is drawn again with its
  // cursor.
  TargetWindow.DrawCell(TargetWindow.Index, true);
  DrawItemHeader();
}

void TVekMenuScene::UpdateSkills() {
  SkillWindow.Update();
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    TVekgPlayerItem *H = Member(SelectedMember());
    const int32_t Id = SkillWindow.SelectedSkillId();
    if (!H || !SkillRecord(Id) || !H->CanUseSkill(Id))
      return Buzzer();
    // Zero marks the skill as the member's own. The payment, the header and the way back on cancel
    // all depend on it, so an id left from an earlier item must be cleared.
    UsedItemId = 0;
    UsedSkillId = Id;
    Decision();
    UseFieldSkill();
    return;
  }
  if (Keys & CancelBit) {
    menu::Cancel();
    FadeOut(20);
    SkillWindow.Hide();
    State = msMain;
    TargetWindow.Hide();
    StatusWindow.Build();
    FadeIn(20);
  }
}

void TVekMenuScene::UpdateSkillTarget() {
  TargetWindow.Update();
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit)
    UseSkill();
  else if (Keys & CancelBit) {
    menu::Cancel();
    if (UsedItemId != 0)
      ReturnToItems();
    else
      ReturnToSkills();
  }
}

// The price of a skill that acts without a target: one use of the item if it came from one, else
// the selected member's SP. UseSkill does its own paying, after the effect.
void TVekMenuScene::PayFieldSkill() {
  const TVekSkillItem *Skill = SkillRecord(UsedSkillId);
  if (Skill && VekgSystem)
    VekgSystem->PlaySound(Skill->Sound);
  if (UsedItemId != 0) {
    VekgPartyInfo->UseItemOnce(UsedItemId);
  } else if (TVekgPlayerItem *H = Member(SelectedMember())) {
    if (Skill)
      H->LoseSp(H->SkillSpCost(Skill->Id));
  }
}

void TVekMenuScene::AfterMapTeleport() {
  if (VekFieldScene) {
    // The events are updated before the fade-in, so the new map appears with that step already
    // done.
    VekFieldScene->UpdateEventsOnce();
    VekFieldScene->FadeIn(2);
  }
}

void TVekMenuScene::UseFieldSkill() {
  const TVekSkillItem *Skill = SkillRecord(UsedSkillId);
  if (!Skill)
    return Buzzer();
  switch (Skill->SkillType) {
  case SkillTeleport:
    // Nothing is paid yet; UpdateTeleport pays once a destination is confirmed, so cancelling the
    // list costs nothing.
    OpenTeleport();
    return;
  case SkillEscape: {
    PayFieldSkill();
    LeaveMenuFast();
    if (VekgTeleport)
      if (TVekgTeleportItem *Escape = VekgTeleport->GetEscapePoint())
        Escape->Execute();
    AfterMapTeleport();
    return;
  }
  case SkillSwitch:
    PayFieldSkill();
    VekgSystem->SetSwitch(Skill->SwitchId, 1);
    RefreshEvents();
    LeaveMenu();
    return;
  default:
    OpenSkillTarget();
    return;
  }
}

void TVekMenuScene::UseSkill() {
  const TVekSkillItem *Skill = SkillRecord(UsedSkillId);
  if (!Skill)
    return Buzzer();
  TVekgPlayerItem *User = nullptr;
  if (UsedItemId != 0) {
    // A skill item is used by the highest-level member that may use it and can act.
    const TVekItemItem *Item = ItemRecord(UsedItemId);
    // The strict comparison keeps the earlier member on a tie: with levels 12, 15 and 15 the
    // second member is the user. If nobody qualifies, User stays null and the buzzer sounds.
    for (int32_t M = 0; M < MemberCount() && Item; ++M)
      if (TVekgPlayerItem *H = Member(M); H && UsableBy(*Item, *H) && H->CanAct())
        if (!User || H->GetLevel() > User->GetLevel())
          User = H;
  } else {
    User = Member(SelectedMember());
    // Tested again on each use, because the window stays open and earlier uses have lowered the
    // member's SP.
    if (User && !User->CanUseSkill(Skill->Id))
      User = nullptr;
  }
  if (!User)
    return Buzzer();
  bool Done = false;
  switch (Skill->Scope) {
  case SkillScopeUser:
    Done = ApplySkillToHero(*Skill, *User, *User);
    break;
  case SkillScopeOne:
    if (TVekgPlayerItem *Target = Member(TargetWindow.Index))
      Done = ApplySkillToHero(*Skill, *User, *Target);
    break;
  case SkillScopeParty:
    for (int32_t M = 0; M < MemberCount(); ++M)
      if (TVekgPlayerItem *H = Member(M))
        Done = ApplySkillToHero(*Skill, *User, *H) || Done;
    break;
  // A scope other than these three has no effect here, so it ends at the buzzer without being paid
  // for.
  default:
    break;
  }
  if (!Done)
    return Buzzer();
  PlaySkillAnimationSound(*Skill);
  if (UsedItemId != 0) {
    VekgPartyInfo->UseItemOnce(UsedItemId);
    TargetWindow.Refresh();
    DrawItemHeader();
  } else {
    // Paid before the refresh, so the target window shows the user's SP after the cost.
    User->LoseSp(User->SkillSpCost(Skill->Id));
    TargetWindow.Refresh();
    DrawSkillHeader();
  }
  TargetWindow.DrawCell(TargetWindow.Index, true);
}

void TVekMenuScene::UpdateTeleport() {
  TeleportWindow.Update();
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    if (TeleportWindow.ItemCount <= 0)
      return Buzzer();
    PayFieldSkill();
    // The row is turned into a list entry and kept before the menu is left, so the lookup below
    // does not depend on the window any more.
    const int32_t Chosen = TeleportWindow.Index + 1;
    LeaveMenuFast();
    if (VekgTeleport)
      if (TVekgTeleportItem *Dest = VekgTeleport->GetByIndex(Chosen))
        Dest->Execute();
    AfterMapTeleport();
    return;
  }
  if (Keys & CancelBit) {
    menu::Cancel();
    TeleportWindow.Hide();
    if (UsedItemId != 0)
      ReturnToItems();
    else
      ReturnToSkills();
  }
}

} // namespace fbw
