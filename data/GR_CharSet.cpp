// The character-sheet cache and its frame drawing.
#include "data/GR_CharSet.h"

#include <algorithm>

#include "data/AssetLookup.h"
#include "data/Catalog.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace fbw {

// Keeps loaded character sheets in three parallel vectors, where one index stands for a sheet's
// name, picture and in-use mark, and draws single frames by that index. The marks work in the
// order BeginUse, Acquire for the sheets needed, then EndUse, which erases unmarked entries.
// Erasing moves later entries down, so an index taken before EndUse may name another sheet
// afterwards.
static constexpr int32_t CachedSheetsKept = 20;

bool SameSheetName(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    const uint8_t CA = static_cast<uint8_t>(A[I]), CB = static_cast<uint8_t>(B[I]);
    // Both bytes must match exactly, because a second byte can have the value of a Latin letter
    // and folding it would make two different characters equal. A lead byte at the very end has no
    // partner and takes the single-byte path.
    if (IsLeadByte(CA) && I + 1 < A.size()) {
      if (CA != CB || A[I + 1] != B[I + 1]) return false;
      ++I;
      continue;
    }
    auto Lower = [](uint8_t C) { return C >= 'A' && C <= 'Z' ? static_cast<uint8_t>(C + 32) : C; };
    if (Lower(CA) != Lower(CB)) return false;
  }
  return true;
}

TVekCharSetGraphic::TVekCharSetGraphic() = default;
TVekCharSetGraphic::~TVekCharSetGraphic() { Clear(); }

void TVekCharSetGraphic::Clear() {
  Names.clear();
  Sheets.clear();
  InUse.clear();
  Transparent = false;
  FadeLevel = 0;
  Greyed = false;
}

void TVekCharSetGraphic::BeginUse() { std::fill(InUse.begin(), InUse.end(), false); }

void TVekCharSetGraphic::EndUse() {
  size_t I = 0;
  while (I + 1 < Names.size()) {
    if (InUse[I]) {
      ++I;
      continue;
    }
    // With 22 entries of which the first five are unmarked, three are erased and the loop stops at
    // 19.
    if (static_cast<int32_t>(Names.size()) < CachedSheetsKept) break;
    Names.erase(Names.begin() + static_cast<ptrdiff_t>(I));
    Sheets.erase(Sheets.begin() + static_cast<ptrdiff_t>(I));
    InUse.erase(InUse.begin() + static_cast<ptrdiff_t>(I));
  }
}

int32_t TVekCharSetGraphic::IndexOf(const std::string& Name) const {
  for (size_t I = 0; I < Names.size(); ++I)
    if (SameSheetName(Names[I], Name)) return static_cast<int32_t>(I);
  return -1;
}

int32_t TVekCharSetGraphic::Acquire(const std::string& Name) {
  const int32_t Found = IndexOf(Name);
  if (Found >= 0) {
    InUse[static_cast<size_t>(Found)] = true;
    return Found;
  }
  // All three vectors grow together, as the shared index relies on equal lengths.
  Names.push_back(Name);
  InUse.push_back(true);
  Sheets.push_back(std::make_unique<TNimbraSheet>());
  TNimbraSheet& Sheet = *Sheets.back();
  Sheet.SetSize(288, 256);
  Sheet.LoadFromFile(FindAsset(Name, "CharSet", ImageExtensions), true);
  return static_cast<int32_t>(Names.size()) - 1;
}

TNimbraSheet& TVekCharSetGraphic::GetSheet(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return *Sheets[static_cast<size_t>(Index)];
}

void TVekCharSetGraphic::DrawFrame(TNimbraBoard& Board, int32_t X, int32_t Y, int32_t Index, int32_t CharIndex,
                                   int32_t Direction, int32_t Pattern, int32_t Mode) {
  if (Index < 0 || Index >= Count() || Mode < 0 || Mode > 3) return;
  // A walk cycle 0, 1, 2, 1 shows columns 0, 1, 2, 1.
  if (Pattern == 3) Pattern = 1;
  // In 64 bits: a frame far outside the sheet is clipped away, never wrapped.
  int64_t Left = int64_t{CharIndex % 4} * 72 + int64_t{Pattern} * 24;
  // Character 5, direction 1, pattern 2 gives Left 72 + 48 = 120 and Top 128 + 32 = 160. A
  // direction outside 0 to 3 uses the first row.
  int64_t Top = int64_t{CharIndex / 4} * 128 + (Direction >= 0 && Direction <= 3 ? Direction * 32 : 0);
  if (Left < -1024 || Left > 1024 || Top < -1024 || Top > 1024) return;
  TNimbraSheet& Sheet = *Sheets[static_cast<size_t>(Index)];
  // The sheet is shared by all users of its name, so its settings are written again for each draw.
  Sheet.Transparent = Transparent;
  Sheet.ColorControl1().SetTone(100, 100, 100, Greyed ? 0 : 100, true);
  const int32_t A = static_cast<int32_t>(std::clamp<int64_t>(255 - 30 * int64_t{FadeLevel}, INT32_MIN, INT32_MAX));
  const int32_t H = A / 2;
  const int32_t L = static_cast<int32_t>(Left), T = static_cast<int32_t>(Top);
  const int32_t DX = static_cast<int32_t>(int64_t{X} - 12);
  // Draws a band of rows, with the same row offset in source and target so that the bands of modes
  // 1 and 2 join without a gap.
  auto Part = [&](int32_t Opacity, int32_t FromRow, int32_t Rows) {
    Sheet.Opacity = Opacity;
    Board.Draw(DX, static_cast<int32_t>(int64_t{Y} - 32 + FromRow), Sheet, Bounds(L, T + FromRow, 24, Rows));
  };
  switch (Mode) {
  case 0: Part(A, 0, 32); break;
  case 1:
    Part(A, 0, 21);
    Part(H, 21, 11);
    break;
  case 2:
    Part(A, 0, 16);
    Part(H, 16, 16);
    break;
  default: Part(H, 0, 32); break;
  }
}

} // namespace fbw
