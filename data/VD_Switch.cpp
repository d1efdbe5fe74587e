/*
 * Binds field 1 of a switch record to its name.
 */
#include "data/VD_Switch.h"

namespace fbw {

void TVekSwitchItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  if (FieldId == 1) V.BindString("Name", &Name, true);
}

} // namespace fbw
