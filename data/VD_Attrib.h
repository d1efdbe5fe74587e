// The attribute table of the database: damage attributes such as elements
// and weapon kinds, each with a damage rate per resistance rank (A to E).
#pragma once
#include <cstdint>

#include "data/Catalog.h"

namespace fbw {

class TVekAttribItem : public TCatalogItem {
public:
  explicit TVekAttribItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // Damage in percent against rank 0 to 4; 0 for any other rank.
  int32_t GetRate(int32_t Rank) const;

  // 0 physical (weapon) attribute, 1 magical attribute.
  uint8_t AttributeKind;
  int32_t RateA;
  int32_t RateB;
  int32_t RateC;
  int32_t RateD;
  int32_t RateE;
};

class TVekAttrib : public TCatalogOf<TVekAttribItem> {
public:
  TVekAttrib();
};

} // namespace fbw
