// The battle animation graphic (see the header): the picture and its
// mirrored copy, the flash and shake tables, and the cell drawing.
#include "shell/GR_Animation.h"

#include <algorithm>
#include <cmath>

#include "data/AssetLookup.h"
#include "data/VD_Animation.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Sonarel.h"

namespace fbw {

namespace {

constexpr int32_t CellsPerRow = 5;
// Room for flashes that outlast the animation. With 10 frames, a timing at frame 10 fills entries
// 9 to 14, inside a table of 20.
constexpr int32_t ExtraTableEntries = 10;

int32_t CellWidth(bool Large) {
  return Large ? 128 : 96;
}

} // namespace

TVekAnimationGraphic::TVekAnimationGraphic()
    : Sheet(std::make_unique<TNimbraSheet>()), MirroredSheet(std::make_unique<TNimbraSheet>()) {
  Sheet->Transparent = MirroredSheet->Transparent = true;
  Sheet->AutoSize = MirroredSheet->AutoSize = true;
}

TVekAnimationGraphic::~TVekAnimationGraphic() = default;

// Emptying the name along with the pixels matters: if it stayed, LoadPicture would take the same
// name for already loaded and leave both sheets empty.
void TVekAnimationGraphic::Clear() {
  PictureName.clear();
  Mirrored = 0;
  Sheet->FreePixels();
  MirroredSheet->FreePixels();
}

void TVekAnimationGraphic::SetAnimation(const TVekAnimationItem *Record, bool AMirrored, bool NoFlash) {
  // Bound first, because LoadPicture reads the cell size from Animation and BuildTables reads its
  // frames and timings.
  Animation = Record;
  Mirrored = AMirrored ? 1 : 0;
  LoadPicture(Record ? Record->SheetName : std::string());
  BuildTables(NoFlash);
}

void TVekAnimationGraphic::LoadPicture(const std::string &Name) {
  // Setting the same picture again keeps both sheets and costs no file access or mirroring.
  if (Name == PictureName)
    return;
  PictureName = Name;
  Sheet->FreePixels();
  MirroredSheet->FreePixels();
  // An animation without a picture (only sounds and flashes) draws nothing
  // instead of failing to open a file of no name.
  if (!Animation || Name.empty())
    return;
  const std::string Path = FindAsset(Name, Animation->LargeCells ? "Battle2" : "Battle", ImageExtensions);
  Sheet->LoadFromFile(Path, true);
  // The same file is loaded into the second sheet too, which gives it the right size and colours
  // before its cells are overwritten.
  MirroredSheet->LoadFromFile(Path, true);
  // Each cell column is copied to its mirror position whole, index 0
  // included (the copy is made with transparency off), and the sheet then
  // flipped, so every cell ends up mirrored where it stands.
  const int32_t W = CellWidth(Animation->LargeCells);
  Sheet->Transparent = false;
  // With 96-pixel cells, step 0 copies the column at x 384 to x 0, all five rows at once. The flip
  // then carries it back to x 384 with its pixels reversed, so one source rectangle serves both
  // sheets.
  for (int32_t I = 0; I < CellsPerRow; ++I)
    MirroredSheet->CopyRect(W * I, 0, *Sheet, Bounds(W * (CellsPerRow - 1 - I), 0, W, CellsPerRow * W));
  Sheet->Transparent = true;
  MirroredSheet->FlipHorizontal();
}

void TVekAnimationGraphic::BuildTables(bool NoFlash) {
  if (!Animation)
    return;
  const size_t Length = static_cast<size_t>(std::max(Animation->FrameCount(), 0)) + ExtraTableEntries;
  // The tables are zeroed for every bound record, so nothing of an earlier animation remains, also
  // when NoFlash ends the work here.
  TargetFlashTable.assign(Length, TAnimationFlash{});
  ScreenFlashTable.assign(Length, TAnimationFlash{});
  ShakeTable.assign(Length, 0);
  if (NoFlash)
    return;
  // Each timing covers up to six entries from its own frame on, in list order. Where two overlap,
  // the later one in the list replaces the earlier; nothing is added up.
  for (int32_t T = 0; T < Animation->Timings.Count(); ++T) {
    const TVekAnimationTimingItem &Timing = *Animation->Timings.Items(T);
    for (int32_t K = 0; K <= 5; ++K) {
      // Only entries inside the table are written, for timings at any frame.
      const int64_t J = static_cast<int64_t>(Timing.Frame) - 1 + K;
      if (J < 0 || J >= static_cast<int64_t>(Length))
        continue;
      const size_t At = static_cast<size_t>(J);
      // Fades from 7/6 of the strength down to 2/6, cut at 31. A strength of 12 gives 14, 12, 10,
      // 8, 6, 4; a strength of 31 gives 31, 31, 25, 20, 15, 10. The product is formed in 64 bits
      // so a large strength cannot overflow.
      const int64_t Faded = static_cast<int64_t>(Timing.FlashStrength) * (7 - K) / 6;
      const TAnimationFlash Flash{Timing.FlashRed, Timing.FlashGreen, Timing.FlashBlue,
                                  static_cast<int32_t>(std::min<int64_t>(31, Faded))};
      if (Timing.FlashScope == 1)
        TargetFlashTable[At] = Flash;
      else if (Timing.FlashScope == 2)
        ScreenFlashTable[At] = Flash;
      // Written whatever the flash scope is, so a timing without shake also ends the shake of an
      // earlier timing that reaches into its entries.
      ShakeTable[At] = static_cast<uint16_t>(Timing.Shake);
    }
  }
}

TAnimationFlash TVekAnimationGraphic::GetTargetFlash(int32_t N) const {
  // The sign is tested before the cast, since a negative N would turn into a huge index.
  return N >= 0 && static_cast<size_t>(N) < TargetFlashTable.size() ? TargetFlashTable[static_cast<size_t>(N)]
                                                                      : TAnimationFlash{};
}

TAnimationFlash TVekAnimationGraphic::GetScreenFlash(int32_t N) const {
  return N >= 0 && static_cast<size_t>(N) < ScreenFlashTable.size() ? ScreenFlashTable[static_cast<size_t>(N)]
                                                                      : TAnimationFlash{};
}

int32_t TVekAnimationGraphic::GetFrameShake(int32_t N) const {
  return N >= 0 && static_cast<size_t>(N) < ShakeTable.size() ? ShakeTable[static_cast<size_t>(N)] : 0;
}

int32_t TVekAnimationGraphic::GetTimingLength() const {
  if (!Animation || Animation->Timings.Count() == 0)
    return 0;
  // Takes the last timing of the list, not the one with the highest frame. A last frame of 12
  // gives 12, and 25 gives 20.
  return std::min(20, Animation->Timings.Items(Animation->Timings.Count() - 1)->Frame);
}

void TVekAnimationGraphic::PlayFrameSounds(int32_t N) {
  if (!Animation)
    return;
  for (int32_t T = 0; T < Animation->Timings.Count(); ++T) {
    const TVekAnimationTimingItem &Timing = *Animation->Timings.Items(T);
    // Timings count frames from 1 and N counts from 0, so N = 0 plays those at frame 1. Every
    // matching timing plays, not just the first. The sum is made in 64 bits, so the largest N does
    // not overflow.
    if (static_cast<int64_t>(Timing.Frame) != static_cast<int64_t>(N) + 1)
      continue;
    const TVekSound &Sound = Timing.Sound;
    if (Sound.FileName == "(OFF)" || Sound.FileName.empty())
      continue;
    AudioPlaySound(FindAsset(Sound.FileName, "Sound", SoundExtensions).c_str(), Sound.Volume, Sound.Tempo,
                   Sound.Balance);
  }
}

void TVekAnimationGraphic::DrawFrame(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t Frame, bool Large) {
  if (!Animation || Frame < 0 || Frame >= Animation->FrameCount())
    return;
  const TVekAnimationCell &Cells = Animation->Frames.Items(Frame)->Cells;
  for (int32_t I = 0; I < Cells.Count(); ++I)
    if (Cells.Items(I)->Visible)
      DrawCell(Board, X, Y, I, Frame, Large, true);
}

void TVekAnimationGraphic::DrawFrameTinted(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t Frame, bool Large,
                                           int32_t TintRed, int32_t TintGreen, int32_t TintBlue,
                                           double TintStrength) {
  if (!Animation || Frame < 0 || Frame >= Animation->FrameCount())
    return;
  // The clamp keeps the rounded value within what int32_t can hold before the cast. In the default
  // rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
  const int32_t Strength = static_cast<int32_t>(std::clamp(std::nearbyint(TintStrength), -1e9, 1e9));
  const TVekAnimationCell &Cells = Animation->Frames.Items(Frame)->Cells;
  // Has to be the sheet DrawCell picks by the same test, or the tint would go to one that is not
  // drawn.
  TNimbraSheet &Drawing = Mirrored ? *MirroredSheet : *Sheet;
  for (int32_t I = 0; I < Cells.Count(); ++I) {
    if (!Cells.Items(I)->Visible)
      continue;
    // Set anew for each cell, because DrawCell then puts the cell's own tone on this same colour
    // control.
    Drawing.ColorControl1().SetTint(TintRed, TintGreen, TintBlue, Strength, true);
    DrawCell(Board, X, Y, I, Frame, Large, true);
  }
}

void TVekAnimationGraphic::DrawCell(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t CellIndex, int32_t Frame,
                                    bool Large, bool Flash) {
  if (!Animation || Frame < 0 || Frame >= Animation->FrameCount())
    return;
  const TVekAnimationCell &Cells = Animation->Frames.Items(Frame)->Cells;
  if (CellIndex < 0 || CellIndex >= Cells.Count())
    return;
  const TVekAnimationCellItem &Cell = *Cells.Items(CellIndex);
  // A negative cell of the picture lies outside it: nothing to draw.
  if (Cell.CellIndex < 0)
    return;
  // Mirroring turns the cell's sideways offset round as well as its picture: with X 160 and an
  // offset of 20, the cell is centred on 140 instead of 180.
  const int64_t PX = Mirrored ? static_cast<int64_t>(X) - Cell.X : static_cast<int64_t>(X) + Cell.X;
  const int64_t PY = static_cast<int64_t>(Y) + Cell.Y;
  const int32_t W = CellWidth(Large);
  // Cells are numbered row by row, five to a row: cell 7 at 96 pixels is column 2 of row 1, so x
  // 192, y 96.
  const TRect Source = Bounds((Cell.CellIndex % CellsPerRow) * W, (Cell.CellIndex / CellsPerRow) * W, W, W);
  TNimbraSheet &Drawing = Mirrored ? *MirroredSheet : *Sheet;
  if (Flash && Frame < static_cast<int32_t>(ScreenFlashTable.size())) {
    const TAnimationFlash &F = ScreenFlashTable[static_cast<size_t>(Frame)];
    Drawing.ColorControl2().SetTint(F.Red, F.Green, F.Blue, F.Strength, true);
  } else {
    // The sheet keeps its colour controls between draws, so without this reset the flash of an
    // earlier cell would carry over.
    Drawing.ColorControl2().Reset(true);
  }
  Drawing.ColorControl1().SetTone(Cell.Red, Cell.Green, Cell.Blue, Cell.Saturation, true);
  // Turns percent transparent into opacity from 0 to 255: 0 gives 255, 50 gives 127 and 100 gives
  // 0.
  Drawing.Opacity = static_cast<int32_t>((100 - static_cast<int64_t>(Cell.Transparency)) * 255 / 100);
  // Half a cell, the point of the source that lands on PX, PY, so a cell grows and shrinks about
  // its centre. A zoom of 150 is a factor of 1.5.
  const int32_t Half = Large ? 64 : 48;
  Board.DrawZoom(static_cast<int32_t>(PX), static_cast<int32_t>(PY), Drawing, Source, Half, Half,
                 Cell.Zoom / 100.0);
}

} // namespace fbw
