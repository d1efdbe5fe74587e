// Common events: event scripts that belong to no map. One starts by itself
// (autorun or parallel process) while its optional switch is on, or is
// called by the call-event command.
#pragma once
#include "data/VD_Event.h"
#include "resources/StringTable.h"

namespace fbw {

class TVekCommonEventItem : public TVekBaseEventPageItem {
public:
  explicit TVekCommonEventItem(int32_t AId) : TVekBaseEventPageItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  // One command of code 0, no name, called only, no switch condition on switch 1.
  void Clear() override;
  // True when the trigger lets the event start by itself (3 autorun, 4 parallel process).
  bool StartsByItself() const { return Trigger == 3 || Trigger == 4; }

  uint8_t Trigger;
  bool SwitchFlag;
  int32_t SwitchId;
};

class TVekCommonEvent : public TCatalogOf<TVekCommonEventItem> {
public:
  TVekCommonEvent() : TCatalogOf(SMissingCommonEvent) {}
};

} // namespace fbw
