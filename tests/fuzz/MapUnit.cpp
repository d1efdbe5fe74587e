// Reads a map file, then looks tiles up (also wrapped and far outside),
// paints autotiles, draws every cell's tile, generates both layers with a
// fixed seed, and checks the round trip of the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/GR_ChipSet.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/Random.h"

using namespace fbw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TVekMap Map(3);
  try {
    TMemoryStream In(std::vector<uint8_t>(Data, Data + Size));
    Map.LoadUnit(In);
  } catch (const Exception&) {
    return 0;
  }
  Map.SetScrollType(Map.ScrollType);

  // The round trip holds when the layers have the map's size; a file whose
  // size fields disagree with its layer blocks reads back as the fields say.
  const bool Sized = Map.LowerLayer->Width() == Map.Width && Map.LowerLayer->Height() == Map.Height &&
                     Map.UpperLayer->Width() == Map.Width && Map.UpperLayer->Height() == Map.Height;
  TMemoryStream First;
  Map.SaveUnit(First);
  if (Sized) {
    // Values equal to their binder default read back as the initial
    // value, so the bytes settle after one pass through the writer.
    TVekMap Copy, Again;
    First.SetPosition(0);
    Copy.LoadUnit(First);
    TMemoryStream Second, Third;
    Copy.SaveUnit(Second);
    Second.SetPosition(0);
    Again.LoadUnit(Second);
    Again.SaveUnit(Third);
    if (Second.Bytes() != Third.Bytes()) std::abort();
  }

  TVekMapLayer& Lower = *Map.LowerLayer;
  const int32_t Probes[] = {0, -1, 1, 19, 20, INT32_MIN, INT32_MAX, Lower.Width(), Lower.Height()};
  for (int32_t X : Probes)
    for (int32_t Y : Probes) {
      Lower.GetTile(X, Y);
      Map.UpperLayer->ResolveAutotileWrapped(X, Y, 4000, 255, true);
    }

  // Every tile of the map drawn through a picture without a sheet file.
  TVekChipSetGraphic& Picture = *Map.ChipSetGraphic;
  Picture.SetChipSet(TChipSetPicture{"", Map.GeneratorMode & 1, Map.PanoramaSpeedVertical & 1});
  Picture.SetSkipTransparent(Map.PanoramaEnabled);
  TNimbraBoard Board;
  Board.SetSize(48, 48);
  for (const TVekMapLayer* L : {Map.LowerLayer.get(), Map.UpperLayer.get()})
    for (size_t I = 0; I < std::min<size_t>(L->Tiles().size(), 4096); ++I) {
      const int32_t Id = L->Tiles()[I];
      try {
        Picture.DrawTile(Board, static_cast<int32_t>(I % 7) * 5 - 8, 10, 8 + static_cast<int32_t>(I % 3) * 8, Id,
                         static_cast<int32_t>(I));
        Picture.IsOpaque(Id);
      } catch (const EAssertionFailed&) {
        // Ids of no kind.
      }
    }

  // Painting and generation on maps small enough to stay quick.
  if (Lower.Tiles().size() <= 64 * 64) {
    for (int32_t Pen : {0, 1000, 2000, 3000, 4000, 4550, 5000, 10000, 65535}) {
      Lower.PenTile = Pen;
      Lower.PaintAutotile(Pen % 7, Pen % 5);
    }
    TVekMapTree Tree;
    Tree.StartPositions.Set(1, 3, Map.PanoramaSpeedHorizontal, Map.SaveCounter);
    Randomize(12345);
    Map.GenerateLayers(Map.GeneratorValues[0], Map.GeneratorValues[1], Tree);
  }
  return 0;
}
