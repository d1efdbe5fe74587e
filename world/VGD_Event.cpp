// The runtime map events (see the header): page selection, starting,
// touches, movement of their own, the parallel step and the saved list.
#include "world/VGD_Event.h"

#include "data/Ber.h"
#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "media/Exceptions.h"
#include "media/Random.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

bool InterpreterRuns() { return InterpreterLinks().InterpreterRunning(); }

TVekEventItem *MapFileEventOf(int32_t Id) { return VekMap ? VekMap->Events.FindById(Id) : nullptr; }

// Keeps the map's count of event updates in progress, so the events a map
// reload retires are freed only when none of them runs any more.
class TEventUpdateScope {
public:
  // Keeps the map it was given, so the destructor lowers the count of the same map it raised, even
  // if a script replaces VekgMap in between.
  explicit TEventUpdateScope(TVekgMap *AMap) : Map(AMap) {
    if (Map)
      ++Map->EventUpdateDepth;
  }
  ~TEventUpdateScope() {
    if (Map)
      --Map->EventUpdateDepth;
  }

private:
  TVekgMap *Map;
};

} // namespace

std::unique_ptr<TVekgCharacter> MakeRuntimeEvent(const TVekEventItem &Item) {
  return std::make_unique<TVekgEventItem>(Item.Id);
}

TVekgEventItem::TVekgEventItem(int32_t AId)
    : TVekgCharacter(AId), Interpreter(std::make_unique<TVekgRegularScripter>()) {
  Clear();
}

TVekgEventItem::~TVekgEventItem() = default;

// Ids 101, 102, 103 and 108 belong to the event; all others go to the character, whose fields
// share the same record.
void TVekgEventItem::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 101:
    V.BindBoolean("Started", &Started, false);
    break;
  case 102:
    V.BindInteger("PageRouteIndex", &PageRouteIndex, 0);
    break;
  case 103:
    V.BindBoolean("StartedByKey", &StartedByKey, false);
    break;
  case 108:
    V.BindRecord("Interpreter", Interpreter.get());
    break;
  default:
    TVekgCharacter::GetField(FieldId, V, ForLoad);
    break;
  }
}

void TVekgEventItem::Clear() {
  TVekgCharacter::Clear();
  // The character's constructor clears before the interpreter exists.
  if (!Interpreter)
    return;
  MapFileEvent = MapFileEventOf(Id);
  // Must be null before RefreshPage: if the same page were chosen again, RefreshPage would return
  // early and the sprite, speed and waits would not be taken from it anew.
  CurrentPage = nullptr;
  MapId = VekMap ? VekMap->Id : 0;
  if (MapFileEvent) {
    X = MapFileEvent->X;
    Y = MapFileEvent->Y;
  }
  Started = false;
  PageRouteIndex = 0;
  StartedByKey = false;
  RefreshPage();
}

void TVekgEventItem::LoadFromStream(TStream &Stream) {
  TVekgCharacter::LoadFromStream(Stream);
  MapFileEvent = MapFileEventOf(Id);
  // If the conditions choose the page that is already current, the loaded state stays as read.
  // Another page goes through TakePage, which drops the loaded start flag and script.
  RefreshPage();
}

int32_t TVekgEventItem::CurrentPageId() const { return CurrentPage ? CurrentPage->Id : 0; }
// Without a page the trigger reads 5, which matches neither the touch tests (2) nor the automatic
// start (3).
int32_t TVekgEventItem::CurrentTrigger() const { return CurrentPage ? CurrentPage->Trigger : 5; }

// ---- page selection ----

bool TVekgEventItem::ConditionsHold(const TVekEventPageItem &Page) const {
  // Each flagged condition must hold, and a page with no flags always does. A flagged switch, item
  // or hero fails when the object to ask is absent.
  const TVekEventCondition &C = Page.Condition;
  const uint8_t F = C.Flags;
  auto SwitchOn = [](int32_t Id) { return VekgSystem && VekgSystem->GetSwitch(Id) == 1; };
  if ((F & TVekEventCondition::cfSwitchA) && !SwitchOn(C.SwitchA))
    return false;
  if ((F & TVekEventCondition::cfSwitchB) && !SwitchOn(C.SwitchB))
    return false;
  if ((F & TVekEventCondition::cfVariable) && !C.VariableHolds(VekgSystem ? VekgSystem->GetVariable(C.VariableId) : 0))
    return false;
  if ((F & TVekEventCondition::cfItem) && !(VekgPartyInfo && VekgPartyInfo->HasItem(C.ItemId)))
    return false;
  if ((F & TVekEventCondition::cfHero) && !(VekgPartyInfo && VekgPartyInfo->HasMember(C.HeroId)))
    return false;
  // Whole seconds, rounded down: 659 frames count as 10, so a limit of 10 seconds holds from 659
  // frames downwards, not from 600.
  const int32_t Timer1 = VekgPartyInfo ? VekgPartyInfo->GetTimerFrames(0) / 60 : 0;
  const int32_t Timer2 = VekgPartyInfo ? VekgPartyInfo->GetTimerFrames(1) / 60 : 0;
  if ((F & TVekEventCondition::cfTimer1) && !(Timer1 <= C.Timer1Seconds))
    return false;
  if ((F & TVekEventCondition::cfTimer2) && !(Timer2 <= C.Timer2Seconds))
    return false;
  return true;
}

// Pages are tried from last to first and the first that holds wins. With three pages of which 1
// and 2 hold, page 2 is taken.
void TVekgEventItem::RefreshPage() {
  TVekEventPageItem *Candidate = nullptr;
  if (MapFileEvent)
    for (int32_t I = MapFileEvent->Pages.Count() - 1; I >= 0 && !Candidate; --I)
      if (TVekEventPageItem *Page = MapFileEvent->Pages.Items(I); Page && Page->Id >= 1 && ConditionsHold(*Page))
        Candidate = Page;
  if (!Candidate) {
    Started = Busy = false;
    CurrentPage = nullptr;
    EffectiveThrough = true;
    return;
  }
  // Staying on the same page must change nothing, or each refresh would stop a started event and
  // restart its parallel script.
  if (Candidate == CurrentPage)
    return;
  TakePage(*Candidate);
}

void TVekgEventItem::TakePage(TVekEventPageItem &Page) {
  TVekEventPageItem *Old = CurrentPage;
  CurrentPage = &Page;
  Started = Busy = false;
  SpriteName = Page.SheetName;
  SpriteIndex = Page.SheetIndex;
  // The page's direction is taken only when the event is not in mid-step and the new page differs
  // from the old in direction or pattern. Otherwise an event that has turned keeps its turn across
  // the page change.
  if (StepRemaining == 0 && (!Old || Old->Direction != Page.Direction || Old->Pattern != Page.Pattern))
    Direction = Facing = Page.Direction;
  if (Page.AnimationType == 4 || Page.AnimationType == 5)
    AnimFrame = Page.Pattern;
  Transparency = Page.Transparent ? 3 : 0;
  MoveFrequency = Page.MoveFrequency;
  Layer = Page.Layer;
  OverlapForbidden = Page.ForbidOverlap != 0;
  AnimationType = Page.AnimationType;
  FacingLocked = AnimationType == 2 || AnimationType == 3 || AnimationType == 4;
  if (FacingLocked)
    Facing = Page.Direction;
  MoveSpeed = Page.Speed;
  const int32_t T = StopWaitFrames(MoveFrequency);
  // With Random(4) giving 0 to 3 the wait is three to six fifths of T: for T = 100 it is 60, 80,
  // 100 or 120.
  if (Page.MoveType == 1)
    StopWait = (Random(4) + 3) * T / 5;
  else if (Page.MoveType == 6)
    StopWait = T / 2;
  else
    StopWait = T;
  // Two pages with the same route commands share the position in the route, so the event walks on
  // instead of starting over.
  if (!Old || !Old->MoveRoute.SameCommands(Page.MoveRoute))
    PageRouteIndex = 0;
  // Undoes the value RefreshPage sets while no page holds.
  EffectiveThrough = Through;
  // Drops the old page's script, so that Update finds the interpreter idle and starts the new
  // page's list.
  Interpreter->Clear();
}

// ---- starting and touches ----

void TVekgEventItem::Start() {
  if (!Active || Started || !CurrentPage)
    return;
  // A page whose list holds only its end command does not start.
  if (CurrentPage->Commands.Count() <= 1)
    return;
  // Set before the turn toward the party; from here until Started is cleared, further calls of
  // Start return at once.
  Started = Busy = true;
  if (CurrentPage->Trigger <= 2 && !FacingLocked && AnimationType != 5 && VekgParty) {
    // TurnToward changes Direction, but only the visible Facing should follow the party. Direction
    // is put back so that the event later moves on the way it was going.
    const TDirection Kept = Direction;
    TurnToward(VekgParty->X, VekgParty->Y);
    Facing = Direction;
    Direction = Kept;
  }
}

void TVekgEventItem::StartByTouch(bool ByKey) {
  Start();
  StartedByKey = ByKey;
}

// Covers events on layers other than 1 that share the party's tile, while EventTouchFront covers
// layer 1. True means that the touch applied, even if Start then refused, as it does for an empty
// list.
bool TVekgEventItem::EventTouchHere() {
  if (InterpreterRuns() || !VekgParty)
    return false;
  if (VekgParty->X != X || VekgParty->Y != Y || Layer == 1 || CurrentTrigger() != 2 || VekgParty->RouteForced)
    return false;
  StopCounter = 0;
  Start();
  StartedByKey = false;
  return true;
}

bool TVekgEventItem::EventTouchFront() {
  if (InterpreterRuns() || !VekgParty)
    return false;
  int32_t FX = X, FY = Y;
  Neighbour(Direction, FX, FY);
  if (VekgMap) {
    // The tile in front of an event at the edge can lie outside the map, such as X = -1, so it is
    // wrapped before being compared with the party's position.
    FX = VekgMap->WrapX(FX);
    FY = VekgMap->WrapY(FY);
  }
  if (VekgParty->X != FX || VekgParty->Y != FY || Layer != 1 || CurrentTrigger() != 2)
    return false;
  StopCounter = 0;
  Start();
  StartedByKey = false;
  return true;
}

// ---- movement ----

void TVekgEventItem::Move(TDirection ADirection) {
  TVekgCharacter::Move(ADirection);
  // No remaining step means the move was blocked, and what blocked it may be the party standing in
  // front.
  if (StepRemaining == 0)
    EventTouchFront();
}

void TVekgEventItem::UpdateSelfMovement() {
  if (!CurrentPage)
    return;
  // A forced route comes before the page's own movement, which is skipped below while RouteForced
  // is set.
  RunMoveRoute(*ForcedRoute, RouteIndex, true);
  if (CurrentTrigger() == 3) {
    Start();
    StartedByKey = false;
  }
  if (StepRemaining > 0)
    return;
  EventTouchHere();
  // The touch may have changed the page through nothing else; test it again.
  if (!CurrentPage || Busy || RouteForced || CurrentPage->MoveType == 0 || StopCounter < StopWait)
    return;
  // While an interpreter runs, events stand still unless the system flag keeps them moving.
  if (InterpreterRuns() && !(VekgSystem && VekgSystem->KeepEventsMoving))
    return;
  const TDirection Kept = Direction;
  const int32_t T = StopWaitFrames(MoveFrequency);
  const uint8_t MoveType = CurrentPage->MoveType;
  switch (MoveType) {
  case 1: {
    const int32_t R = Random(10);
    // Of ten results two turn left, two turn right, one turns around, three go straight on and two
    // stay put.
    if (R <= 1)
      TurnLeft90();
    else if (R <= 3)
      TurnRight90();
    else if (R == 4)
      Turn180();
    else if (R >= 8) {
      // Staying put sets the counter to a random point below StopWait, so the next try comes after
      // part of the wait.
      StopCounter = Random(StopWait);
      return;
    }
    Move(Direction);
    break;
  }
  case 2:
  case 3: {
    const bool Vertical = MoveType == 2;
    if (Vertical && Direction != drUp && Direction != drDown)
      Direction = drDown;
    if (!Vertical && Direction != drLeft && Direction != drRight)
      Direction = drRight;
    Move(Direction);
    // Turns back only after being blocked for 20 counts beyond the normal wait: with T = 30, from
    // a StopCounter of 50.
    if (StepRemaining == 0 && StopCounter >= T + 20) {
      Turn180();
      Move(Direction);
    }
    break;
  }
  case 4:
  case 5: {
    if (!IsOnScreen()) {
      FaceRandom();
    } else {
      // On screen, one result in ten faces a random way, one keeps the direction, and the other
      // eight face toward the hero (type 4) or away (type 5).
      const int32_t R = Random(10);
      if (R == 0)
        FaceRandom();
      else if (R != 1) {
        if (MoveType == 4)
          FaceHero();
        else
          FaceAwayFromHero();
      }
    }
    Move(Direction);
    break;
  }
  case 6:
    RunMoveRoute(CurrentPage->MoveRoute, PageRouteIndex, false);
    // Leaves before the code below, which would overwrite the counter and wait that the route
    // works with.
    return;
  default:
    return;
  }
  // A blocked event gets its old direction back and keeps its counter, so it can try again at
  // once. After 60 counts beyond T, or when the bump started it, the counter restarts and the new
  // direction stays.
  if (StepRemaining == 0) {
    if (Started || StopCounter >= T + 60) {
      StopCounter = 0;
    } else {
      Direction = Kept;
      if (!FacingLocked)
        Facing = Kept;
    }
  } else {
    StopWait = MoveType == 1 ? (Random(4) + 3) * T / 5 : T;
  }
}

void TVekgEventItem::UpdateFacing() {
  if (CurrentPage && CurrentPage->AnimationType != 5)
    TVekgCharacter::UpdateFacing();
}

void TVekgEventItem::Update() {
  if (!Active || !CurrentPage)
    return;
  // The parallel page runs once a frame, not again when another
  // character's move test updates this event a second time.
  if (UpdatedThisFrame)
    return;
  // The script below may replace VekgMap, and the retired test has to ask the map that held this
  // event.
  TVekgMap *Map = VekgMap;
  // Holds off the freeing of retired events until this update returns; without it a map reload
  // from the event's own script could destroy this object while it is running.
  const TEventUpdateScope Scope(Map);
  if (CurrentPage->Trigger == 4) {
    if (!Interpreter->IsRunning())
      Interpreter->StartScript(Id, CurrentPage->Commands);
    Interpreter->UpdateParallel();
    // Its own script may have reloaded the map (a teleport) or erased it:
    // an event the map no longer holds does nothing more.
    if (Map && Map->IsRetired(this))
      return;
    // Checked again because the script may have deactivated the event or changed a switch that its
    // page needs.
    if (!Active || !CurrentPage)
      return;
  }
  TVekgCharacter::Update();
}

void TVekgEventItem::Draw(TNimbraBoard &Board) {
  if (CurrentPage)
    TVekgCharacter::Draw(Board);
}

// ---- the saved list ----

TVekgEvent::TVekgEvent(TVekgMap &AMap) : TCatalog(SMissingEvent), Map(AMap) {}

std::unique_ptr<TCatalogItem> TVekgEvent::CreateItem(int32_t Id) const {
  return std::make_unique<TVekgEventItem>(Id);
}

// Reads the map's event list, not the catalog's own items, and throws instead of returning null.
TVekgEventItem *TVekgEvent::GetByIndex(int32_t I) const {
  if (I < 0 || I >= Map.EventCount())
    throw Exception(SMissingEvent);
  if (auto *E = dynamic_cast<TVekgEventItem *>(Map.EventList[static_cast<size_t>(I)].get()))
    return E;
  throw Exception(SMissingEvent);
}

TVekgEventItem *TVekgEvent::GetById(int32_t Id) const {
  for (const auto &C : Map.EventList)
    if (C && C->Id == Id)
      if (auto *E = dynamic_cast<TVekgEventItem *>(C.get()))
        return E;
  throw Exception(SMissingEvent);
}

void TVekgEvent::RefreshAll() {
  // By index: a page change never changes the list, but the index stays valid whatever happens.
  for (int32_t I = 0; I < Map.EventCount(); ++I)
    if (auto *E = dynamic_cast<TVekgEventItem *>(Map.EventList[static_cast<size_t>(I)].get()))
      E->RefreshPage();
}

// Writes the count, then for each event its id and its record; LoadFromStream reads in the same
// order.
void TVekgEvent::SaveToStream(TStream &Stream) {
  WriteBerInteger(Stream, Map.EventCount());
  for (const auto &E : Map.EventList) {
    WriteBerInteger(Stream, E->Id);
    E->SaveToStream(Stream);
  }
}

void TVekgEvent::LoadFromStream(TStream &Stream) {
  Clear();
  const int32_t N = ReadBerInteger(Stream);
  // Each event takes at least one byte, so a count above the bytes left cannot be right: with 40
  // left, 41 is refused before the loop.
  if (N < 0 || N > Stream.Size() - Stream.Position())
    RaiseStreamReadError();
  for (int32_t K = 0; K < N; ++K) {
    const int32_t Id = ReadBerInteger(Stream);
    TVekgCharacter *Target = nullptr;
    for (const auto &E : Map.EventList)
      if (E && E->Id == Id)
        Target = E.get();
    if (Target) {
      Target->LoadFromStream(Stream);
    } else {
      // A saved event the map does not hold (no map is loaded, as when a
      // save is only read to be shown) is kept aside in the list's own
      // items: it is shown by a dump, never run and never saved again.
      GetOrCreate(Id)->LoadFromStream(Stream);
    }
  }
  // Loading can change where events stand, so the index is rebuilt once all of them are read.
  Map.RebuildEventIndex();
}

} // namespace fbw
