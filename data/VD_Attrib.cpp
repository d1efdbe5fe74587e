// Attribute records: field binder, initial values and the rate per rank.
#include "data/VD_Attrib.h"

#include "resources/StringTable.h"

namespace fbw {

// The rate defaults given here repeat the values set in Clear, so a change to one must be made in
// both. Ids not listed bind nothing.
void TVekAttribItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindBlock("AttributeKind", &AttributeKind);
    break;
  case 11:
    V.BindInteger("RateA", &RateA, 300);
    break;
  case 12:
    V.BindInteger("RateB", &RateB, 200);
    break;
  case 13:
    V.BindInteger("RateC", &RateC, 100);
    break;
  case 14:
    V.BindInteger("RateD", &RateD, 50);
    break;
  case 15:
    V.BindInteger("RateE", &RateE, 0);
    break;
  }
}

void TVekAttribItem::Clear() {
  Name.clear();
  AttributeKind = 0;
  RateA = 300;
  RateB = 200;
  RateC = 100;
  RateD = 50;
  RateE = 0;
}

// With the initial values, rank 0 gives 300, triple damage, rank 2 gives 100, unchanged damage,
// and rank 4 gives 0, none at all.
int32_t TVekAttribItem::GetRate(int32_t Rank) const {
  switch (Rank) {
  case 0:
    return RateA;
  case 1:
    return RateB;
  case 2:
    return RateC;
  case 3:
    return RateD;
  case 4:
    return RateE;
  default:
    return 0;
  }
}

TVekAttrib::TVekAttrib() : TCatalogOf(SMissingAttribute) {}

} // namespace fbw
