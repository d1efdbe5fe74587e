// The common events at run time (see the header) and the map's seam to the
// map events and common events.
#include "world/VGD_CommonEvent.h"

#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// What the party and the map scene ask of the map events and common events.
class TEventsLinks final : public TVekgEventLinks {
public:
  explicit TEventsLinks(TVekgCommonEvent &AList) : List(AList) {}
  // Walks the map's own event list and stops at the first started event; without a map the answer
  // is false.
  bool AnyEventStarted() override {
    if (VekgMap)
      for (int32_t I = 0; I < VekgMap->EventCount(); ++I)
        if (VekgMap->EventAt(I)->ScriptStarted())
          return true;
    return false;
  }
  bool CommonEventWantsAutoStart() override { return List.AnyWantsAutoStart(); }
  void UpdateCommonEvents() override { List.ParallelStepAll(); }
  void FrameEnded() override {
    if (VekgMap) {
      VekgMap->FreeRetiredEvents();
      VekgMap->RefileMovedEvents();
    }
  }

private:
  TVekgCommonEvent &List;
};

} // namespace

TVekgCommonEventItem::TVekgCommonEventItem(int32_t AId)
    : TCatalogItem(AId), Interpreter(std::make_unique<TVekgRegularScripter>()) {}

TVekgCommonEventItem::~TVekgCommonEventItem() = default;

int64_t TVekgCommonEventItem::InitialHeapBytes() {
  return int64_t{sizeof(TVekgRegularScripter)} + CatalogItemOverhead;
}

// The interpreter is the one field of an entry, under id 1. It is bound as a nested record, so a
// save carries the state of a half-run script; other ids leave V untouched.
void TVekgCommonEventItem::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  (void)ForLoad;
  if (FieldId == 1)
    V.BindRecord("Interpreter", Interpreter.get());
}

void TVekgCommonEventItem::Clear() {
  if (Interpreter)
    Interpreter->Clear();
}

bool TVekgCommonEventItem::IsIdle() const { return !Interpreter->IsRunning(); }

const TVekCommonEventItem *TVekgCommonEventItem::DbEvent() const {
  return DbCommonEvents ? DbCommonEvents->FindById(Id) : nullptr;
}

// An event without the switch flag passes at once. One with the flag fails while there is no
// VekgSystem to ask.
bool TVekgCommonEventItem::SwitchHolds(const TVekCommonEventItem &E) const {
  return !E.SwitchFlag || (VekgSystem && VekgSystem->GetSwitch(E.SwitchId) == 1);
}

// When the switch goes off the step returns without clearing the interpreter, so a half-run list
// goes on from where it stopped once the switch is on again.
void TVekgCommonEventItem::ParallelStep() {
  const TVekCommonEventItem *E = DbEvent();
  if (!E || !SwitchHolds(*E) || E->Trigger != 4)
    return;
  // A list that has run to its end leaves the interpreter idle, so the next step starts it from
  // the top.
  if (!Interpreter->IsRunning())
    Interpreter->StartScript(0, E->Commands);
  Interpreter->UpdateParallel();
}

bool TVekgCommonEventItem::WantsAutoStart() const {
  const TVekCommonEventItem *E = DbEvent();
  return E && SwitchHolds(*E) && E->Trigger == 3 && E->Commands.Count() > 1;
}

TVekgCommonEvent::TVekgCommonEvent()
    : TCatalogOf(SMissingCommonEvent), Links(std::make_unique<TEventsLinks>(*this)) {
  SetEventLinks(Links.get());
  Reset();
}

TVekgCommonEvent::~TVekgCommonEvent() {
  // Takes the links out only if they are still this list's own. If a newer list has installed its
  // links in the meantime, clearing them here would cut that one off.
  if (&EventLinks() == Links.get())
    SetEventLinks(nullptr);
}

void TVekgCommonEvent::EnsureEntries() {
  const int32_t N = DbCommonEvents ? DbCommonEvents->Count() : 0;
  for (int32_t Id = 1; Id <= N; ++Id)
    GetOrCreate(Id);
}

void TVekgCommonEvent::Reset() {
  Clear();
  EnsureEntries();
}

// The party must already be able to tell whether the database matches. If it does not, nothing is
// read from the stream here. EnsureEntries follows in both cases, so database events without a
// saved entry get one too.
void TVekgCommonEvent::LoadFromStream(TStream &Stream) {
  Clear();
  if (VekgParty && VekgParty->SavedDatabaseIsCurrent())
    TCatalogOf::LoadFromStream(Stream);
  EnsureEntries();
}

void TVekgCommonEvent::ParallelStepAll() {
  // By index: a common event's script may change anything but this list.
  for (int32_t I = 0; I < Count(); ++I)
    Items(I)->ParallelStep();
}

bool TVekgCommonEvent::AnyWantsAutoStart() const {
  for (int32_t I = 0; I < Count(); ++I)
    if (Items(I)->WantsAutoStart())
      return true;
  return false;
}

} // namespace fbw
