/*
 * Keeps raw field bytes by id: loading creates the entry through operator[], while saving looks it
 * up and never adds one.
 */
#include "world/VGD_KeptFields.h"

namespace fbw {

void TVekgKeptFields::Bind(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  if (ForLoad) {
    VarData.BindGrowableBlock(nullptr, &Fields[FieldId], 0);
    return;
  }
  auto It = Fields.find(FieldId);
  if (It == Fields.end())
    return;
  VarData.BindGrowableBlock(nullptr, &It->second, static_cast<int32_t>(It->second.size()));
}

} // namespace fbw
