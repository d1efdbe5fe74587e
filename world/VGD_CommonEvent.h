// The common events at run time (save section 114): one entry per database
// common event, each with its own parallel interpreter. The map scene runs
// the parallel step of every entry once a frame; the party and the map
// interpreter ask whether one wants to start by itself (autorun). The saved
// entries are read only while the database is the one the save was made
// with; otherwise every common event starts idle. The list also installs
// the map's seam to the map events and common events.
#pragma once
#include <memory>

#include "data/Catalog.h"

namespace fbw {

class TVekCommonEventItem;
class TVekgRegularScripter;
class TVekgEventLinks;

class TVekgCommonEventItem : public TCatalogItem {
public:
  explicit TVekgCommonEventItem(int32_t AId);
  ~TVekgCommonEventItem() override;
  // Its interpreter.
  static int64_t InitialHeapBytes();
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // Empties its interpreter.
  void Clear() override;
  // Idle: its interpreter holds nothing.
  bool IsIdle() const;

  // The parallel step of one frame: a parallel common event whose switch
  // condition holds runs its interpreter, starting its list when idle.
  void ParallelStep();
  // Autorun, its switch condition on when it has one, and more than its end command.
  bool WantsAutoStart() const;

  std::unique_ptr<TVekgRegularScripter> Interpreter;

private:
  // The database common event of this id; nullptr when the database lacks it.
  const TVekCommonEventItem *DbEvent() const;
  bool SwitchHolds(const TVekCommonEventItem &E) const;
};

class TVekgCommonEvent : public TCatalogOf<TVekgCommonEventItem> {
public:
  TVekgCommonEvent();
  ~TVekgCommonEvent() override;
  // Items 1 to N for the N common events of the database.
  void Reset();
  void LoadFromStream(TStream &Stream) override;

  // The parallel step of every common event, in list order.
  void ParallelStepAll();
  bool AnyWantsAutoStart() const;

private:
  void EnsureEntries();
  std::unique_ptr<TVekgEventLinks> Links;
};

} // namespace fbw
