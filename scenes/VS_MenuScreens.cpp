// The menu's equipment, status and order screens (see the header).
#include "scenes/VS_MenuScreens.h"

#include <algorithm>

#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "resources/StringTable.h"
#include "scenes/MenuCommon.h"
#include "shell/VS_Base.h"
#include "world/VGD_Party.h"

namespace fbw {

using namespace menu;

namespace {

// Implements the equipment, status and order screens, each a main window that drives its own
// helper windows. The equipment screen first picks a slot and then a candidate; a candidate is
// tried by writing it straight into the hero, and the saved equipment must be put back before a
// real change or a cancel. The status screen is rebuilt for each member shown. The order screen
// gathers picks in a working list and touches the party only on confirmation. The equipment screen
// ends by hiding itself, the order screen by setting Done, and the status screen is closed by its
// caller.
const TVekItemItem *ItemRecord(int32_t Id) { return Id > 0 && DbItems ? DbItems->FindById(Id) : nullptr; }

// The four stats of a hero: attack, defence, mind, agility.
std::array<int32_t, 4> Stats(const TVekgPlayerItem &H) { return {H.Attack(), H.Defence(), H.Mind(), H.Agility()}; }

} // namespace

// Returns the id unchanged for an empty party, which also avoids a division by zero below. A hero
// who is not in the party counts as standing at position 0.
int32_t NextMemberId(int32_t HeroId, int32_t Step) {
  const int32_t N = MemberCount();
  if (N < 1)
    return HeroId;
  int32_t At = 0;
  for (int32_t I = 0; I < N; ++I)
    if (VekgPartyInfo->GetMemberId(I) == HeroId)
      At = I;
  // The second modulo handles a negative step: with four members, position 0 and step -1 give -1,
  // then 3, the last member.
  return VekgPartyInfo->GetMemberId(((At + Step) % N + N) % N);
}

// The five labels are 16 pixels apart in the order of equipment slots 0 to 4, so a name lands
// beside its label. The second slot is labelled as a weapon for a hero with two weapons. An empty
// slot or an unknown item leaves the name blank.
void DrawEquipmentLines(TVekWindow &W, const TVekgPlayerItem &H) {
  W.DrawText(8, 8, Term(TVekVocabulary::tmWeapon), 1, true);
  W.DrawText(8, 24, Term(H.TwoWeapons ? TVekVocabulary::tmWeapon : TVekVocabulary::tmShield), 1, true);
  W.DrawText(8, 40, Term(TVekVocabulary::tmArmour), 1, true);
  W.DrawText(8, 56, Term(TVekVocabulary::tmHelmet), 1, true);
  W.DrawText(8, 72, Term(TVekVocabulary::tmAccessory), 1, true);
  for (int32_t I = 0; I < 5; ++I)
    if (const TVekItemItem *Item = ItemRecord(H.GetEquipment(I)))
      W.DrawText(68, I * 16 + 8, Item->Name, 0, true);
}

// ---- the equipment screen ----

void TVekEquipSubWindow1::Refresh() {
  TVekWindow::Refresh();
  TVekgPlayerItem *H = Owner ? Owner->Hero() : nullptr;
  if (!H)
    return;
  const auto Now = Stats(*H);
  // These values are the baseline for CompareStats, so Refresh must run while the hero wears the
  // real equipment, not a trial piece.
  SavedAttack = Now[0], SavedDefence = Now[1], SavedMind = Now[2], SavedAgility = Now[3];
  DrawText(8, 8, H->GetName(), 0, true);
  static constexpr int32_t Words[4] = {TVekVocabulary::tmAttack, TVekVocabulary::tmDefence, TVekVocabulary::tmMind,
                                       TVekVocabulary::tmAgility};
  for (int32_t I = 0; I < 4; ++I) {
    DrawText(8, 24 + 16 * I, Term(Words[I]), 1, true);
    DrawText(56, 24 + 16 * I, Format("%4d", Now[static_cast<size_t>(I)]), 0, true);
    DrawText(80, 24 + 16 * I, "->", 1, true);
  }
  CompareStats();
}

void TVekEquipSubWindow1::CompareStats() {
  if (!IsVisible())
    return;
  // The after-change column: x 98 to 115 (the numbers start at 92 with two blanks), y 24 to 87.
  const TRect Area = Rect(98, 24, 116, 88);
  // The old numbers are removed from both the surface and the contents before new ones are drawn
  // over the same spot.
  Surface.CopyRect(Area.Left, Area.Top, Background, Area);
  Contents.FillRect(Area, 0);
  TVekgPlayerItem *H = Owner ? Owner->Hero() : nullptr;
  // With the candidate list inactive there is no trial to compare, so the column stays empty.
  if (!H || !Owner->Active)
    return;
  const auto Now = Stats(*H);
  const int32_t Saved[4] = {SavedAttack, SavedDefence, SavedMind, SavedAgility};
  for (int32_t I = 0; I < 4; ++I) {
    const int32_t V = Now[static_cast<size_t>(I)];
    // Against a saved attack of 50, a trial value of 47 gets colour 3, 55 gets colour 2 and 50
    // gets colour 0.
    const TSystemColor Colour = V < Saved[I] ? 3 : V > Saved[I] ? 2 : 0;
    DrawText(92, 24 + 16 * I, Format("%4d", V), Colour, true);
  }
}

void TVekEquipSubWindow2::Refresh() {
  TVekWindow::Refresh();
  if (TVekgPlayerItem *H = Owner ? Owner->Hero() : nullptr)
    DrawEquipmentLines(*this, *H);
}

// The helper windows find the hero through these pointers, so the object must stay where it was
// constructed; a copy's helpers would still point to the first one.
TVekEquipWindow::TVekEquipWindow() {
  StatsWindow.Owner = this;
  SlotsWindow.Owner = this;
}

TVekgPlayerItem *TVekEquipWindow::Hero() const { return menu::Hero(ActorId); }

// Gives 0, meaning no item, without a hero or for an index outside the list. A trial or change
// made with it passes 0 for the slot.
int32_t TVekEquipWindow::CandidateAt(int32_t I) const {
  TVekgPlayerItem *H = Hero();
  return H && I >= 0 && I < ItemCount ? H->EquippableItem(Slot, I) : 0;
}

// ActorId and Slot are set first because the refreshes below read them. The slots window is
// activated before the final Refresh, so the help line describes the worn item rather than a
// candidate.
void TVekEquipWindow::Build(int32_t HeroId) {
  ActorId = HeroId;
  Columns = 2;
  Slot = 0;
  PreviewIndex = -1;
  HelpWindow.Setup(0, 0, 320, 32, false);
  StatsWindow.Setup(0, 32, 124, 96, false);
  StatsWindow.Refresh();
  SlotsWindow.Setup(124, 32, 196, 96, false);
  SlotsWindow.ItemCount = 5;
  SlotsWindow.Refresh();
  SlotsWindow.SetActive(true);
  Setup(0, 128, 320, 112, false);
  Refresh();
}

void TVekEquipWindow::Refresh() {
  Index = 0;
  TopRow = 0;
  TVekgPlayerItem *H = Hero();
  // CandidateAt checks indices against ItemCount, so the count must be current before the list is
  // redrawn. A hero with locked equipment gets an empty list.
  ItemCount = !H || H->LockEquipment ? 0 : H->EquippableCount(Slot);
  TVekWindow::Refresh();
  UpdateHelp();
}

void TVekEquipWindow::DrawItem(int32_t AX, int32_t AY, int32_t AIndex) {
  const TVekItemItem *Item = ItemRecord(CandidateAt(AIndex));
  if (!Item)
    return;
  DrawText(AX, AY, Item->Name, 0, false);
  DrawText(AX + 120, AY, Format(": %2d", VekgPartyInfo ? VekgPartyInfo->GetItemCount(Item->Id) : 0), 0, false);
}

// The help follows the focus: the worn item while a slot is being chosen, otherwise the candidate
// under the cursor.
void TVekEquipWindow::UpdateHelp() {
  TVekgPlayerItem *H = Hero();
  int32_t Id = 0;
  if (SlotsWindow.Active)
    Id = H ? H->GetEquipment(Slot) : 0;
  else
    Id = CandidateAt(Index);
  const TVekItemItem *Item = ItemRecord(Id);
  HelpWindow.SetText(Item ? Item->Description : std::string());
}

// Puts back all five slots, not just the tried one. It is valid only after a slot has been
// confirmed, since that is when the copy is filled.
void TVekEquipWindow::PutBackSaved() {
  if (TVekgPlayerItem *H = Hero())
    for (int32_t I = 0; I < 5; ++I)
      H->SetEquipmentRaw(I, SavedEquipment[static_cast<size_t>(I)]);
}

// The stats refresh takes a new baseline, so call this only with the real equipment in place. The
// last call moves the candidate cursor back to 0.
void TVekEquipWindow::RefreshAll() {
  StatsWindow.Refresh();
  SlotsWindow.Refresh();
  SlotsWindow.DrawCell(SlotsWindow.Index, true);
  Refresh();
}

void TVekEquipWindow::Hide() {
  HelpWindow.Hide();
  StatsWindow.Hide();
  SlotsWindow.Hide();
  TVekWindow::Hide();
}

void TVekEquipWindow::Draw() {
  HelpWindow.Draw();
  StatsWindow.Draw();
  SlotsWindow.Draw();
  TVekWindow::Draw();
}

void TVekEquipWindow::Update() {
  TVekWindow::Update();
  UpdateHelp();
  SlotsWindow.Update();
  TVekgPlayerItem *H = Hero();
  if (!H)
    return;
  // Runs only when the cursor has moved. The saved set goes back first, so each trial is measured
  // from the real equipment and not from the previous trial.
  if (Active && Index != PreviewIndex) {
    PreviewIndex = Index;
    PutBackSaved();
    // A trial: the candidate goes into the slot without touching the inventory.
    H->SetEquipmentRaw(Slot, CandidateAt(Index));
    StatsWindow.CompareStats();
  }
  const uint32_t Keys = Pressed();
  if (SlotsWindow.Active) {
    // Each slot has its own candidates, so moving to another slot rebuilds the list.
    if (SlotsWindow.Index != Slot) {
      Slot = SlotsWindow.Index;
      Refresh();
    }
    if (Keys & DecisionBit) {
      const TVekItemItem *Worn = ItemRecord(H->GetEquipment(Slot));
      // Any one of these three conditions refuses the slot, before anything is saved or tried.
      if (H->LockEquipment || (Worn && Worn->TwoHandedLock) || H->EquipmentLocked()) {
        Buzzer();
        return;
      }
      Decision();
      // The copy is taken before the first trial; confirming and cancelling both restore from it.
      for (int32_t I = 0; I < 5; ++I)
        SavedEquipment[static_cast<size_t>(I)] = H->GetEquipment(I);
      SlotsWindow.SetCursorVisible(false);
      SlotsWindow.DrawCell(SlotsWindow.Index, true);
      SetActive(true);
      // No index equals -1, so the next Update previews the first candidate even though the cursor
      // has not moved.
      PreviewIndex = -1;
    } else if (Keys & CancelBit) {
      menu::Cancel();
      Hide();
    } else if ((Keys & (RightBit | LeftBit)) && MemberCount() >= 2) {
      Cursor();
      if (Scene)
        Scene->FadeOut(20);
      // The member changes while the display is faded out. If both keys are pressed, right wins.
      ActorId = NextMemberId(ActorId, (Keys & RightBit) ? 1 : -1);
      RefreshAll();
      if (Scene)
        Scene->FadeIn(20);
    }
    return;
  }
  if (!Active)
    return;
  if (Keys & DecisionBit) {
    Decision();
    SetCursorVisible(false);
    SlotsWindow.SetActive(true);
    // The trial piece is taken off first, so the real change starts from what the hero actually
    // wore.
    PutBackSaved();
    // The candidate must be read before RefreshAll, which sets Index back to 0.
    H->ChangeEquipment(Slot, CandidateAt(Index));
    RefreshAll();
  } else if (Keys & CancelBit) {
    menu::Cancel();
    SetCursorVisible(false);
    SlotsWindow.SetActive(true);
    PutBackSaved();
    Refresh();
    // The slots window has the focus again and the real equipment is back, so the comparison
    // column is brought up to date.
    StatsWindow.CompareStats();
  }
}

// ---- the status screen ----

void TVekStatusViewHpWindow::Refresh() {
  TVekWindow::Refresh();
  TVekgPlayerItem *H = Owner ? Owner->Hero() : nullptr;
  if (!H)
    return;
  DrawText(8, 8, Term(TVekVocabulary::tmHp), 1, true);
  DrawText(8, 24, Term(TVekVocabulary::tmSp), 1, true);
  DrawText(8, 40, Term(TVekVocabulary::tmExp), 1, true);
  DrawText(74, 8, Format("%4d", H->Hp), static_cast<TSystemColor>(H->HpColour()), true);
  DrawText(98, 8, Format("/%7d", H->MaxHp()), 0, true);
  DrawText(74, 24, Format("%4d", H->Sp), static_cast<TSystemColor>(H->SpColour()), true);
  DrawText(98, 24, Format("/%7d", H->MaxSp()), 0, true);
  // At the highest level there is no next threshold, so dashes replace both numbers.
  DrawText(56, 40, H->GetLevel() >= H->MaxLevel() ? std::string("-------/-------")
                                                   : Format("%7d/%7d", H->GetExp(), H->NextLevelExp()),
           0, true);
}

void TVekStatusViewAbirityWindow::Refresh() {
  TVekWindow::Refresh();
  TVekgPlayerItem *H = Owner ? Owner->Hero() : nullptr;
  if (!H)
    return;
  static constexpr int32_t Words[4] = {TVekVocabulary::tmAttack, TVekVocabulary::tmDefence, TVekVocabulary::tmMind,
                                       TVekVocabulary::tmAgility};
  const auto Now = Stats(*H);
  for (int32_t I = 0; I < 4; ++I) {
    DrawText(8, 8 + 16 * I, Term(Words[I]), 1, true);
    DrawText(74, 8 + 16 * I, Format("%4d", Now[static_cast<size_t>(I)]), 0, true);
  }
}

void TVekStatusViewEquipWindow::Refresh() {
  TVekWindow::Refresh();
  if (TVekgPlayerItem *H = Owner ? Owner->Hero() : nullptr)
    DrawEquipmentLines(*this, *H);
}

TVekStatusViewWindow::TVekStatusViewWindow() {
  HpWindow.Owner = this;
  AbilityWindow.Owner = this;
  EquipPartWindow.Owner = this;
}

TVekgPlayerItem *TVekStatusViewWindow::Hero() const { return menu::Hero(ActorId); }

// Also runs again for each member switched to. ActorId comes first because the panes read the hero
// through Owner. The right-hand panes are 64, 80 and 96 high and fill the 240 pixels; this window
// stops at 208, leaving 32 for the gold window.
void TVekStatusViewWindow::Build(int32_t HeroId) {
  ActorId = HeroId;
  HpWindow.Setup(124, 0, 196, 64, false);
  HpWindow.Refresh();
  AbilityWindow.Setup(124, 64, 196, 80, false);
  AbilityWindow.Refresh();
  EquipPartWindow.Setup(124, 144, 196, 96, false);
  EquipPartWindow.Refresh();
  Setup(0, 0, 124, 208, false);
  Refresh();
  DrawPage();
}

void TVekStatusViewWindow::Hide() {
  HpWindow.Hide();
  AbilityWindow.Hide();
  EquipPartWindow.Hide();
  TVekWindow::Hide();
}

// Handles only the change of member; the cancel key is left to the scene.
void TVekStatusViewWindow::Update() {
  TVekWindow::Update();
  const uint32_t Keys = Pressed();
  if ((Keys & (RightBit | LeftBit)) && MemberCount() >= 2) {
    Cursor();
    if (Scene)
      Scene->FadeOut(20);
    Build(NextMemberId(ActorId, (Keys & RightBit) ? 1 : -1));
    if (Scene)
      Scene->FadeIn(20);
  }
}

void TVekStatusViewWindow::DrawPage() {
  TVekgPlayerItem *H = Hero();
  if (!H)
    return;
  DrawText(92, 8, H->Row != 0 ? SRowBack : SRowFront, 0, true);
  DrawText(8, 56, SStatusName, 1, true);
  DrawText(44, 72, H->GetName(), 0, true);
  DrawText(8, 88, SStatusClass, 1, true);
  // The class label is always drawn, but the name needs a positive id with a matching record.
  if (H->ClassId() > 0 && DbJobs)
    if (const auto *Job = DbJobs->FindById(H->ClassId()))
      DrawText(44, 104, Job->Name, 0, true);
  DrawText(8, 120, SStatusTitle, 1, true);
  DrawText(44, 136, H->GetTitle(), 0, true);
  DrawText(8, 152, SStatusCondition, 1, true);
  DrawText(44, 168, H->StrongestConditionName(), static_cast<TSystemColor>(H->StrongestConditionColour()), true);
  DrawText(8, 184, Term(TVekVocabulary::tmLevel), 1, true);
  DrawText(74, 184, Format("%2d", H->GetLevel()), 0, true);
}

void TVekStatusViewWindow::Draw() {
  TVekWindow::Draw();
  HpWindow.Draw();
  AbilityWindow.Draw();
  EquipPartWindow.Draw();
  if (!IsVisible())
    return;
  // DrawFace takes a party position, not a hero id, so the position is searched for first.
  if (TVekgPlayerItem *H = Hero())
    for (int32_t I = 0; I < MemberCount(); ++I)
      if (VekgPartyInfo->GetMemberId(I) == H->Id)
        VekgPartyInfo->DrawFace(I, X + 8, Y + 8);
}

// ---- the order screen ----

void TVekSortWindow::Build() {
  Done = false;
  NewOrderWindow.Setup(164, 48, 88, 80, false);
  Setup(68, 48, 88, 80, false);
  Restart();
}

// Starts the picking over, both on opening and when a finished order is turned down. In Source a 0
// marks a row with nobody left to pick.
void TVekSortWindow::Restart() {
  PickCount = 0;
  Source.fill(0);
  NewOrder.fill(0);
  PickedFrom.fill(0);
  const int32_t N = std::min(MemberCount(), 4);
  for (int32_t I = 0; I < N; ++I)
    Source[static_cast<size_t>(I)] = VekgPartyInfo->GetMemberId(I);
  ItemCount = N;
  RefreshLists();
  SetIndex(0);
  SetActive(true);
}

void TVekSortWindow::RefreshLists() {
  Refresh();
  NewOrderWindow.Refresh();
  DrawNames();
}

// The left list goes by hero id and the right one by party position. The positions stay valid
// because the party is not changed until the order is confirmed.
void TVekSortWindow::DrawNames() {
  for (int32_t I = 0; I < ItemCount && I < 4; ++I)
    if (TVekgPlayerItem *H = Source[static_cast<size_t>(I)] ? Hero(Source[static_cast<size_t>(I)]) : nullptr)
      DrawText(8, I * 16 + 8, H->GetName(), 0, true);
  for (int32_t J = 0; J < PickCount; ++J)
    if (TVekgPlayerItem *H = Member(PickedFrom[static_cast<size_t>(J)]))
      NewOrderWindow.DrawText(8, J * 16 + 8, H->GetName(), 0, true);
}

void TVekSortWindow::Hide() {
  NewOrderWindow.Hide();
  ConfirmWindow.Hide();
  TVekWindow::Hide();
}

void TVekSortWindow::Draw() {
  TVekWindow::Draw();
  NewOrderWindow.Draw();
  ConfirmWindow.Draw();
}

void TVekSortWindow::Update() {
  TVekWindow::Update();
  const uint32_t Keys = Pressed();
  // While the confirmation is open it takes all the keys, so the list beneath cannot change.
  if (ConfirmWindow.Active) {
    ConfirmWindow.Update();
    if ((Keys & DecisionBit) && ConfirmWindow.Index == 0) {
      Decision();
      // Members are removed from the end, so the positions still to be visited do not shift. The
      // ids are kept in NewOrder, which lets the party be emptied and refilled in the picked
      // order.
      for (int32_t I = MemberCount() - 1; I >= 0; --I)
        VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(I));
      for (int32_t J = 0; J < PickCount; ++J)
        VekgPartyInfo->AddMember(NewOrder[static_cast<size_t>(J)]);
      // Called after the refill, when the party already has its new order.
      if (VekgParty)
        VekgParty->RefreshSprite();
      Done = true;
    } else if (Keys & (DecisionBit | CancelBit)) {
      menu::Cancel();
      ConfirmWindow.Hide();
      Restart();
    }
    return;
  }
  if (!Active)
    return;
  if (Keys & DecisionBit) {
    const size_t At = static_cast<size_t>(Index);
    // This member has already been picked.
    if (Source[At] == 0) {
      Buzzer();
      return;
    }
    Decision();
    // Picks form a stack. From heroes 1, 2, 3 with the cursor on row 1, NewOrder[0] becomes 2,
    // PickedFrom[0] becomes 1 and Source becomes 1, 0, 3.
    NewOrder[static_cast<size_t>(PickCount)] = Source[At];
    PickedFrom[static_cast<size_t>(PickCount)] = Index;
    Source[At] = 0;
    ++PickCount;
    RefreshLists();
    // The confirmation opens once everyone listed has been picked.
    if (PickCount >= ItemCount) {
      SetCursorVisible(false);
      ConfirmWindow.Setup(120, 144, 80, 48, false);
      ConfirmWindow.ItemCount = 2;
      ConfirmWindow.DrawText(8, 8, SOrderConfirm, 0, true);
      ConfirmWindow.DrawText(8, 24, SOrderRedo, 0, true);
      ConfirmWindow.SetIndex(0);
      ConfirmWindow.SetActive(true);
    }
  } else if (Keys & CancelBit) {
    // With nothing left to undo, cancel closes the screen and the party stays as it was.
    if (PickCount == 0) {
      Done = true;
      return;
    }
    menu::Cancel();
    // Undoes the latest pick: in the example above, hero 2 returns to row 1 and Source is 1, 2, 3
    // again. The old PickedFrom entry may stay, since only entries below PickCount are read.
    --PickCount;
    const size_t J = static_cast<size_t>(PickCount);
    Source[static_cast<size_t>(PickedFrom[J])] = NewOrder[J];
    NewOrder[J] = 0;
    RefreshLists();
    DrawCell(Index, true);
  }
}

} // namespace fbw
