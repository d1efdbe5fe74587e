/*
 * Binds field 1 of a variable record to its name.
 */
#include "data/VD_Variable.h"

namespace fbw {

void TVekVariableItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  if (FieldId == 1) V.BindString("Name", &Name, true);
}

} // namespace fbw
