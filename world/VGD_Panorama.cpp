// The parallax background (see the header): its picture with wrap strips,
// its offsets in 1/32 pixel, auto-scroll and the cells it draws.
#include "world/VGD_Panorama.h"

#include <algorithm>

#include "data/AssetLookup.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"

namespace fbw {

namespace {

// The remainder with the sign of the divisor's magnitude: 0 .. M - 1.
int32_t Wrap(int64_t V, int32_t M) {
  // The % operator keeps the sign of V, so a negative remainder is lifted by one period: V = -5
  // with M = 320 gives 315. M must be above zero.
  int64_t R = V % M;
  return static_cast<int32_t>(R < 0 ? R + M : R);
}

} // namespace

TVekgPanorama::TVekgPanorama() : FSheet(std::make_unique<TNimbraSheet>()) {
  Clear();
}

TVekgPanorama::~TVekgPanorama() = default;

void TVekgPanorama::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  Kept.Bind(FieldId, VarData, ForLoad);
}

// The settings Setup stored and the pixels of the sheet stay. With Width and Height at 0 the
// offset setters answer 0 and DrawCell draws nothing until a picture is loaded.
void TVekgPanorama::Clear() {
  OffsetX = OffsetY = Width = Height = 0;
  Kept.Clear();
}

void TVekgPanorama::LoadFromStream(TStream &Stream) {
  TCatalogBaseItem::LoadFromStream(Stream);
  LoadImage();
}

// Stores the settings only. The picture and the offsets still belong to the old settings until
// LoadImage runs.
void TVekgPanorama::Setup(const std::string &AName, bool AEnabled, bool ALoopX, bool ALoopY,
                          bool AAutoScrollX, bool AAutoScrollY, bool AMapLoopsX, bool AMapLoopsY,
                          bool ATransparent, bool AFollowMap, int32_t ASpeedX, int32_t ASpeedY,
                          int32_t AMapWidth, int32_t AMapHeight) {
  Name = AName;
  Enabled = AEnabled;
  LoopX = ALoopX;
  LoopY = ALoopY;
  AutoScrollX = AAutoScrollX;
  AutoScrollY = AAutoScrollY;
  MapLoopsX = AMapLoopsX;
  MapLoopsY = AMapLoopsY;
  FSheet->Transparent = ATransparent;
  FollowMap = AFollowMap;
  SpeedX = ASpeedX;
  SpeedY = ASpeedY;
  MapWidth = AMapWidth;
  MapHeight = AMapHeight;
}

// Disabled drops the picture and sets the size to 0. Enabled without a name gives a blank 16 x 16
// picture on a 32 x 32 sheet, so drawing still has a valid source.
void TVekgPanorama::LoadFrom(const std::string &Folder, const std::string &AName, bool AEnabled) {
  if (!AEnabled) {
    Width = Height = 0;
    FSheet->FreePixels();
  } else if (!AName.empty()) {
    TNimbraSheet Picture;
    Picture.AutoSize = true;
    Picture.LoadFromFile(FindAsset(AName, Folder, ImageExtensions), true);
    Width = Picture.Width();
    Height = Picture.Height();
    const bool Transparent = FSheet->Transparent;
    FSheet->FreePixels();
    // The 16 extra pixels hold the wrap strips: in a picture 320 wide, a cell starting at 319
    // reads columns 319 to 334 of 336.
    FSheet->SetSize(Width + 16, Height + 16);
    FSheet->Palette = Picture.Palette;
    FSheet->CopyRect(0, 0, Picture, Picture.BoundsRect());
    // Wrap strips: any 16 x 16 cell whose corner lies inside the picture is whole.
    FSheet->CopyRect(Width, 0, *FSheet, TRect{0, 0, 16, Height});
    // This copy is 16 wider than the picture and must follow the right strip, so that the bottom
    // right corner is filled too.
    FSheet->CopyRect(0, Height, *FSheet, TRect{0, 0, Width + 16, 16});
    FSheet->Transparent = Transparent;
    FSheet->UpdateLut();
  } else {
    Width = Height = 16;
    FSheet->FreePixels();
    FSheet->SetSize(32, 32);
    FSheet->Clear();
  }
  Recompute();
}

void TVekgPanorama::LoadImage() {
  LoadFrom("Panorama", Name, Enabled);
}

void TVekgPanorama::LoadFrame(const std::string &AName) {
  Name = AName;
  LoadFrom("Frame", AName, true);
}

// One full turn is Width * 32 units. At width 320 that is 10240, so V = -32 becomes 10208, the
// last pixel column. Width 0 is caught first, as it would divide by zero.
void TVekgPanorama::SetOffsetX(int32_t V) {
  OffsetX = Width != 0 ? Wrap(int64_t{V} + int64_t{Width} * 32, Width * 32) : 0;
}

void TVekgPanorama::SetOffsetY(int32_t V) {
  OffsetY = Height != 0 ? Wrap(int64_t{V} + int64_t{Height} * 32, Height * 32) : 0;
}

// On a looping axis N counts 1/32 pixel, so a view scroll of one tile (256) moves the picture 8
// pixels, half a tile. Otherwise N is ignored and the offset follows the view, which must have
// moved already.
void TVekgPanorama::ScrollRight(int32_t N) {
  if (LoopX)
    SetOffsetX(OffsetX + N);
  else
    Recompute();
}

void TVekgPanorama::ScrollLeft(int32_t N) {
  if (LoopX)
    SetOffsetX(OffsetX - N);
  else
    Recompute();
}

void TVekgPanorama::ScrollDown(int32_t N) {
  if (LoopY)
    SetOffsetY(OffsetY + N);
  else
    Recompute();
}

void TVekgPanorama::ScrollUp(int32_t N) {
  if (LoopY)
    SetOffsetY(OffsetY - N);
  else
    Recompute();
}

// The sign of the speed picks the direction and its square the distance: speed 3 moves left by
// 9/32 pixel a call. 46340 is the largest number whose square fits 32 bits.
void TVekgPanorama::UpdateAutoScroll() {
  if (LoopX && AutoScrollX) {
    const int32_t S = std::clamp(SpeedX, -46340, 46340);
    if (S < 0)
      ScrollRight(S * S);
    else if (S > 0)
      ScrollLeft(S * S);
  }
  if (LoopY && AutoScrollY) {
    const int32_t S = std::clamp(SpeedY, -46340, 46340);
    if (S < 0)
      ScrollDown(S * S);
    else if (S > 0)
      ScrollUp(S * S);
  }
}

void TVekgPanorama::Recompute() {
  const int64_t DisplayX = VekgMap ? VekgMap->DisplayX : 0;
  const int64_t DisplayY = VekgMap ? VekgMap->DisplayY : 0;
  if (!LoopX && !MapLoopsX) {
    // A is the view's travel in pixels and C the picture's, at most A. A map 40 wide gives A =
    // 320; a picture 480 wide gives C = 160. At the right edge DisplayX is 5120, so the offset is
    // 5120, which is 160 pixels.
    const int64_t A = (int64_t{MapWidth} - 20) * 16;
    const int64_t C = std::min<int64_t>(A, std::max(0, Width - 320));
    OffsetX = A != 0 && FollowMap ? static_cast<int32_t>(C * DisplayX * 2 / A) : 0;
  }
  if (!LoopY && !MapLoopsY) {
    const int64_t A = (int64_t{MapHeight} - 15) * 16;
    const int64_t C = std::min<int64_t>(A, std::max(0, Height - 240));
    SetOffsetY(A != 0 && FollowMap ? static_cast<int32_t>(C * DisplayY * 2 / A) : 0);
  }
}

void TVekgPanorama::DrawCell(TNimbraBoard &Board, int32_t X, int32_t Y, int32_t ShakeX, int32_t ShakeY) {
  if (!Enabled || Width <= 0 || Height <= 0)
    return;
  // The corner is kept inside the picture also when the sum is negative, so the cell never reads outside the
  // sheet.
  const int32_t SX = Wrap(int64_t{OffsetX / 32} + Width + X - ShakeX, Width);
  const int32_t SY = Wrap(int64_t{OffsetY / 32} + Height + Y - ShakeY, Height);
  Board.Draw(X, Y, *FSheet, TRect{SX, SY, SX + 16, SY + 16});
}

} // namespace fbw
