// Reads a map tree file, walks every entry up its parents, and checks the
// round trip: what our writer writes of it reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/VD_MapTree.h"
#include "media/Exceptions.h"

using namespace fbw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TVekMapTree Tree;
  try {
    TMemoryStream In(std::vector<uint8_t>(Data, Data + Size));
    Tree.LoadTree(In);
  } catch (const Exception&) {
    return 0;
  }
  for (int32_t I = 0; I < Tree.Count(); ++I) {
    const int32_t Id = Tree.Items(I)->Id;
    try {
      Tree.InheritedSetting(Id, &TVekMapTreeItem::SavePermission);
      Tree.Ancestry(Id, true);
    } catch (const Exception&) {
      // A parent that is not in the tree.
    }
    Tree.Items(I)->AreaContains(INT32_MIN, INT32_MAX);
  }
  for (int32_t S = -1; S <= 4; ++S) Tree.StartPositions.GetMapId(S);
  // A value equal to its binder default is not written and reads back as
  // the initial value, so the bytes settle after one pass through the
  // writer; from then on they must stay the same.
  TMemoryStream First;
  Tree.SaveTree(First);
  TVekMapTree Copy, Again;
  First.SetPosition(0);
  Copy.LoadTree(First);
  TMemoryStream Second, Third;
  Copy.SaveTree(Second);
  Second.SetPosition(0);
  Again.LoadTree(Second);
  Again.SaveTree(Third);
  if (Second.Bytes() != Third.Bytes()) std::abort();
  return 0;
}
