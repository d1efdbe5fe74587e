// TVekgEventItem: one event of the current map at run time, a map
// character whose id is the map file's event id. It selects its active
// page from the page conditions (switches, a variable, an item, a hero,
// the timers), takes the page's appearance and movement, moves by itself
// (at random, along an axis, toward or away from the party, or along the
// page's route), starts when its trigger fires (the decision key, the
// party's touch, its own touch, autorun) and runs a parallel page with its
// own interpreter. TVekgEvent is the saved form of the map's event list
// (the runtime map, field 11): count, then id and record per event.
#pragma once
#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "world/VGD_Character.h"

namespace fbw {

class TVekEventItem;
class TVekEventPageItem;
class TVekgRegularScripter;
class TVekgMap;

class TVekgEventItem : public TVekgCharacter {
public:
  explicit TVekgEventItem(int32_t AId);
  ~TVekgEventItem() override;

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // The character cleared, then placed where the map file puts it, its
  // page selected.
  void Clear() override;
  // The record, then the map file's event looked up again and the page selected.
  void LoadFromStream(TStream &Stream) override;

  // Selects the active page from the page conditions.
  void RefreshPage();
  // Started by the party's touch or key, by its own touch or by autorun.
  void Start();
  bool EventTouchHere();
  bool EventTouchFront();

  int32_t CurrentPageId() const override;
  // The page's trigger; 5 without a page.
  int32_t CurrentTrigger() const;

  bool HasPage() const override { return CurrentPage != nullptr; }
  int32_t PageTrigger() const override { return CurrentTrigger(); }
  void StartByTouch(bool ByKey) override;
  bool ScriptStarted() const override { return Started; }
  void SetScriptStarted(bool Value) override { Started = Value; }
  bool ScriptStartedByKey() const override { return StartedByKey; }

  void Move(TDirection ADirection) override;
  void UpdateSelfMovement() override;
  void UpdateFacing() override;
  void Update() override;
  void Draw(TNimbraBoard &Board) override;

  // The map file's event of this id and the active page (none without one).
  TVekEventItem *MapFileEvent = nullptr;
  TVekEventPageItem *CurrentPage = nullptr;
  bool Started = false;
  int32_t PageRouteIndex = 0;
  bool StartedByKey = false;
  std::unique_ptr<TVekgRegularScripter> Interpreter;

private:
  bool ConditionsHold(const TVekEventPageItem &Page) const;
  void TakePage(TVekEventPageItem &Page);
};

// The map's events as one saved list. Reading fills the events the map
// file made, by id; a saved event the map does not hold is kept in the
// list's own items, which only a dump shows.
class TVekgEvent : public TCatalog {
public:
  explicit TVekgEvent(TVekgMap &AMap);
  std::unique_ptr<TCatalogItem> CreateItem(int32_t Id) const override;
  void LoadFromStream(TStream &Stream) override;
  void SaveToStream(TStream &Stream) override;

  // The event at list index I, or the event with that id; both raise
  // "Event script referenced an event that does not exist." when missing.
  TVekgEventItem *GetByIndex(int32_t I) const;
  TVekgEventItem *GetById(int32_t Id) const;
  // Every event selects its page again, in list order.
  void RefreshAll();

private:
  TVekgMap &Map;
};

// The runtime event the map builds for a map-file event.
std::unique_ptr<TVekgCharacter> MakeRuntimeEvent(const TVekEventItem &Item);

} // namespace fbw
