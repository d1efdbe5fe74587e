/*
 * Binds the stored fields of a common event and sets their initial values, leaving its command
 * bytes to the base class.
 */
#include "data/VD_CmnEvent.h"

namespace fbw {

void TVekCommonEventItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
    case 1: V.BindString("Name", &Name, true); break;
    case 11: V.BindBlock("Trigger", &Trigger); break;
    case 12: V.BindBoolean("SwitchFlag", &SwitchFlag, false); break;
    case 13: V.BindInteger("SwitchId", &SwitchId, 1); break;
    // Takes 21 as the byte count and 22 as the bytes; other ids bind nothing.
    default: BindCommands(FieldId, 21, V); break;
  }
}

void TVekCommonEventItem::Clear() {
  TVekBaseEventPageItem::Clear();
  Name.clear();
  Trigger = 5;
  SwitchFlag = false;
  SwitchId = 1;
}

} // namespace fbw
