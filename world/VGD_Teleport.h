// Teleport and escape destinations: entry 0 is where the escape skill takes
// the party, every other entry a destination of the teleport skills keyed by
// its map id. Event commands set and remove entries, the menu lists and
// carries them out. One instance, VekgTeleport, lives in the runtime-state
// root and is save section 110.
#pragma once
#include <cstdint>

#include "data/Catalog.h"

namespace fbw {

class TVekgTeleportItem : public TCatalogItem {
public:
  explicit TVekgTeleportItem(int32_t Id);
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // Carries the party to this destination.
  void Execute();

  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  bool TurnSwitchOn = false;
  int32_t SwitchId = 0;
};

class TVekgTeleport : public TCatalogOf<TVekgTeleportItem> {
public:
  TVekgTeleport();
  // Empty, then entry 0.
  void Reset();
  void LoadFromStream(TStream &Stream) override;
  TVekgTeleportItem *GetEscapePoint();
  TVekgTeleportItem *GetByIndex(int32_t Index);
  TVekgTeleportItem *GetById(int32_t Id);
  void SetDestination(int32_t Id, int32_t X, int32_t Y, bool TurnSwitchOn, int32_t SwitchId);
  void RemoveDestination(int32_t Id);
};

} // namespace fbw
