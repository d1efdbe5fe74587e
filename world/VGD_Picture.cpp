// The pictures (see the header): saved fields, show, move, the eased
// update with its rotation and waver, the drawing and the map scroll.
#include "world/VGD_Picture.h"

#include <algorithm>
#include <cmath>

#include "data/AssetLookup.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "shell/DisplayAccess.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Screen.h"

namespace fbw {

namespace {

// Nearest integer, halves to even; values beyond 32 bits are held at its ends.
int32_t RoundHalfEven(double V) {
  if (!(V == V))
    return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(V), -2147483648.0, 2147483647.0));
}

// The map's own seam to the pictures.
class TPictureFieldLinks final : public TVekgPictureLinks {
public:
  explicit TPictureFieldLinks(TVekgPicture &APictures) : Pictures(APictures) {}
  void ScrollPictures(int32_t Direction, int32_t N) override { ScrollByDirection(Pictures, Direction, N); }
  void UpdatePictures() override { Pictures.UpdateAll(); }
  void DrawPictures() override { Pictures.DrawAll(); }
  void ErasePictures() override { Pictures.EraseAll(); }

private:
  TVekgPicture &Pictures;
};

} // namespace

// ---- one picture ----

TVekgPictureItem::TVekgPictureItem(int32_t AId)
    : TCatalogItem(AId), TopSheet(std::make_unique<TNimbraSheet>()), BottomSheet(std::make_unique<TNimbraSheet>()) {
  TopSheet->AutoSize = BottomSheet->AutoSize = true;
  Clear();
}

int64_t TVekgPictureItem::InitialHeapBytes() {
  return 2 * (int64_t{sizeof(TNimbraSheet)} + CatalogItemOverhead);
}

TVekgPictureItem::~TVekgPictureItem() = default;

void TVekgPictureItem::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindDouble("StartX", &StartX, 0);
    break;
  case 3:
    V.BindDouble("StartY", &StartY, 0);
    break;
  case 4:
    V.BindDouble("X", &X, 0);
    break;
  case 5:
    V.BindDouble("Y", &Y, 0);
    break;
  case 6:
    V.BindBoolean("MapFixed", &MapFixed, false);
    break;
  case 7:
    V.BindDouble("Magnify", &Magnify, 100);
    break;
  case 8:
    V.BindDouble("TopTransparency", &TopTransparency, 0);
    break;
  case 9:
    V.BindBoolean("TransparentColour", &TransparentColour, false);
    break;
  case 11:
    V.BindDouble("Red", &Red, 100);
    break;
  case 12:
    V.BindDouble("Green", &Green, 100);
    break;
  case 13:
    V.BindDouble("Blue", &Blue, 100);
    break;
  case 14:
    V.BindDouble("Saturation", &Saturation, 100);
    break;
  case 15:
    V.BindInteger("Effect", &Effect, 0);
    break;
  case 16:
    V.BindDouble("EffectPower", &EffectPower, 0);
    break;
  case 18:
    V.BindDouble("BottomTransparency", &BottomTransparency, 0);
    break;
  case 31:
    V.BindDouble("TargetX", &TargetX, 0);
    break;
  case 32:
    V.BindDouble("TargetY", &TargetY, 0);
    break;
  case 33:
    V.BindInteger("TargetMagnify", &TargetMagnify, 100);
    break;
  case 34:
    V.BindInteger("TargetTopTransparency", &TargetTopTransparency, 0);
    break;
  case 35:
    V.BindInteger("TargetBottomTransparency", &TargetBottomTransparency, 0);
    break;
  case 41:
    V.BindInteger("TargetRed", &TargetRed, 100);
    break;
  case 42:
    V.BindInteger("TargetGreen", &TargetGreen, 100);
    break;
  case 43:
    V.BindInteger("TargetBlue", &TargetBlue, 100);
    break;
  case 44:
    V.BindInteger("TargetSaturation", &TargetSaturation, 100);
    break;
  case 46:
    V.BindInteger("TargetPower", &TargetPower, 0);
    break;
  case 51:
    V.BindInteger("FramesLeft", &FramesLeft, 0);
    break;
  case 52:
    V.BindDouble("Angle", &Angle, 0);
    break;
  case 53:
    V.BindInteger("WaverPhase", &WaverPhase, 0);
    break;
  default:
    // Fields this version does not know are kept as read.
    Kept.Bind(FieldId, V, ForLoad);
    break;
  }
}

void TVekgPictureItem::Clear() {
  Name.clear();
  StartX = StartY = X = Y = 0;
  MapFixed = false;
  Magnify = 100;
  TopTransparency = BottomTransparency = 0;
  TransparentColour = false;
  Red = Green = Blue = Saturation = 100;
  Effect = 0;
  EffectPower = 0;
  TargetX = TargetY = 0;
  TargetMagnify = 100;
  TargetTopTransparency = TargetBottomTransparency = 0;
  TargetRed = TargetGreen = TargetBlue = TargetSaturation = 100;
  TargetPower = 0;
  FramesLeft = 0;
  Angle = 0;
  WaverPhase = 0;
  Kept.Clear();
}

void TVekgPictureItem::LoadImage() {
  if (Name.empty())
    return;
  const std::string Path = FindAsset(Name, "Picture", ImageExtensions);
  TopSheet->LoadFromFile(Path, true);
  BottomSheet->LoadFromFile(Path, true);
  TopSheet->Transparent = BottomSheet->Transparent = TransparentColour;
  if (!TransparentColour)
    return;
  // With index 0 transparent the top sheet shows only the upper half and
  // the bottom sheet only the lower one (an odd middle row is the lower's).
  const int32_t H = BottomSheet->Height(), W = BottomSheet->Width();
  for (int32_t Row = 0; Row < H / 2; ++Row)
    std::fill_n(BottomSheet->ScanLine(Row), W, uint8_t{0});
  const int32_t TH = TopSheet->Height(), TW = TopSheet->Width();
  for (int32_t Row = TH / 2; Row < TH; ++Row)
    std::fill_n(TopSheet->ScanLine(Row), TW, uint8_t{0});
}

void TVekgPictureItem::Show(const std::string &AName, int32_t AX, int32_t AY, bool AMapFixed, int32_t AMagnify,
                            int32_t ATopTransparency, int32_t ABottomTransparency, bool ATransparentColour,
                            int32_t ARed, int32_t AGreen, int32_t ABlue, int32_t ASaturation,
                            TPictureEffect AEffect, int32_t AEffectPower) {
  Name = AName;
  StartX = X = AX;
  StartY = Y = AY;
  MapFixed = AMapFixed;
  Magnify = AMagnify;
  TopTransparency = ATopTransparency;
  BottomTransparency = ABottomTransparency;
  TransparentColour = ATransparentColour;
  Red = ARed;
  Green = AGreen;
  Blue = ABlue;
  Saturation = ASaturation;
  Effect = AEffect;
  EffectPower = AEffect == 0 ? 0 : AEffectPower;
  TargetX = X;
  TargetY = Y;
  TargetMagnify = RoundHalfEven(Magnify);
  TargetTopTransparency = RoundHalfEven(TopTransparency);
  TargetBottomTransparency = RoundHalfEven(BottomTransparency);
  TargetRed = RoundHalfEven(Red);
  TargetGreen = RoundHalfEven(Green);
  TargetBlue = RoundHalfEven(Blue);
  TargetSaturation = RoundHalfEven(Saturation);
  TargetPower = RoundHalfEven(EffectPower);
  FramesLeft = 0;
  Angle = 0;
  WaverPhase = 0;
  // A show without a picture name shows nothing, rather than the picture
  // the slot held before.
  if (Name.empty()) {
    TopSheet->SetSize(0, 0);
    BottomSheet->SetSize(0, 0);
  }
  LoadImage();
}

void TVekgPictureItem::Move(int32_t AX, int32_t AY, int32_t AMagnify, int32_t ATopTransparency,
                            int32_t ABottomTransparency, int32_t ARed, int32_t AGreen, int32_t ABlue,
                            int32_t ASaturation, TPictureEffect AEffect, int32_t AEffectPower, int32_t Frames) {
  if (MapFixed) {
    // A move still under way keeps its remaining distance on top of the new position.
    const double OldX = X, OldY = Y;
    StartX = OldX;
    StartY = OldY;
    TargetX = AX + (TargetX - OldX);
    TargetY = AY + (TargetY - OldY);
  } else {
    TargetX = AX;
    TargetY = AY;
  }
  TargetMagnify = AMagnify;
  TargetTopTransparency = ATopTransparency;
  TargetBottomTransparency = ABottomTransparency;
  TargetRed = ARed;
  TargetGreen = AGreen;
  TargetBlue = ABlue;
  TargetSaturation = ASaturation;
  if (AEffect == Effect && AEffect != 0) {
    TargetPower = AEffectPower;
  } else if (Effect == 2 && AEffect == 0) {
    // The waver calms down to nothing; the effect stays a waver.
    TargetPower = 0;
  } else if (Effect == 1 && AEffect == 0) {
    // The rotation is wound down in Update.
    Effect = 0;
  } else if (AEffect != 0) {
    Effect = AEffect;
    EffectPower = AEffectPower;
    TargetPower = AEffectPower;
  }
  FramesLeft = Frames;
}

void TVekgPictureItem::Erase() {
  Name.clear();
  TopSheet->SetSize(0, 0);
  BottomSheet->SetSize(0, 0);
}

void TVekgPictureItem::Update() {
  if (FramesLeft > 0)
    --FramesLeft;
  // A negative frame count given by a game arrives at once instead of
  // dividing by zero or moving away from the target.
  const double D = static_cast<double>(std::max(FramesLeft, 0)) + 1.0;
  X += (TargetX - X) / D;
  Y += (TargetY - Y) / D;
  Magnify += (TargetMagnify - Magnify) / D;
  TopTransparency += (TargetTopTransparency - TopTransparency) / D;
  BottomTransparency += (TargetBottomTransparency - BottomTransparency) / D;
  Red += (TargetRed - Red) / D;
  Green += (TargetGreen - Green) / D;
  Blue += (TargetBlue - Blue) / D;
  Saturation += (TargetSaturation - Saturation) / D;

  if (Effect == 0 && std::trunc(EffectPower) >= 1) {
    // A rotation being wound down: it keeps turning while more than one
    // turn's frames remain, then finishes its turn and stops upright.
    const double Whole = std::trunc(EffectPower);
    const int64_t R = Whole >= 256 ? 0 : 256 / static_cast<int64_t>(Whole);
    if (R < FramesLeft || Angle > 0) {
      Angle = Angle - 256 * std::trunc(Angle / 256) + EffectPower;
      if (R >= FramesLeft && Angle >= 256)
        Angle = 0;
    }
  } else if (Effect == 1) {
    EffectPower += (TargetPower - EffectPower) / D;
    Angle += EffectPower;
  } else if (Effect == 2) {
    EffectPower += (TargetPower - EffectPower) / D;
    WaverPhase = static_cast<int32_t>(static_cast<uint32_t>(WaverPhase) + 8u);
  }
}

void TVekgPictureItem::Draw(TNimbraBoard &Board) {
  if (BottomSheet->Width() == 0)
    return;
  int32_t FR = 0, FG = 0, FB = 0, FL = 0, SX = 0, SY = 0;
  if (VekgScreen) {
    FR = VekgScreen->FlashRed;
    FG = VekgScreen->FlashGreen;
    FB = VekgScreen->FlashBlue;
    FL = VekgScreen->FlashLevel();
    SX = VekgScreen->ShakeX;
    SY = VekgScreen->ShakeY;
  }
  const int32_t R = RoundHalfEven(Red), G = RoundHalfEven(Green), B = RoundHalfEven(Blue),
                S = RoundHalfEven(Saturation);
  TopSheet->ColorControl2().SetAll(R, G, B, S, FR, FG, FB, FL, true);
  BottomSheet->ColorControl2().SetAll(R, G, B, S, FR, FG, FB, FL, true);
  TopSheet->Opacity = RoundHalfEven(255 - TopTransparency * 255 / 100);
  BottomSheet->Opacity = RoundHalfEven(255 - BottomTransparency * 255 / 100);

  const int32_t CX = static_cast<int32_t>(static_cast<int64_t>(RoundHalfEven(X)) + SX);
  const int32_t CY = static_cast<int32_t>(static_cast<int64_t>(RoundHalfEven(Y)) + SY);
  const int32_t HW = BottomSheet->Width() / 2, HH = BottomSheet->Height() / 2;
  const double Zoom = Magnify / 100;
  // Angle indices are the low byte of the rounded angle.
  const uint8_t A = static_cast<uint8_t>(static_cast<uint32_t>(RoundHalfEven(Angle)) & 0xFF);
  auto DrawSheet = [&](TNimbraSheet &Sheet) {
    const TRect Whole = Sheet.BoundsRect();
    switch (Effect) {
    case 0:
      if (A == 0)
        Board.DrawZoom(CX, CY, Sheet, Whole, HW, HH, Zoom);
      else
        Board.DrawRotate(CX, CY, Sheet, Whole, HW, HH, A, Zoom);
      break;
    case 1:
      Board.DrawRotate(CX, CY, Sheet, Whole, HW, HH, A, Zoom);
      break;
    case 2:
      Board.DrawWave(CX, CY, Sheet, Whole, HW, HH, RoundHalfEven(EffectPower * 4), 32,
                     static_cast<uint8_t>(static_cast<uint32_t>(WaverPhase) & 0xFF), Zoom);
      break;
    default:
      break;
    }
  };
  DrawSheet(*TopSheet);
  if (TransparentColour)
    DrawSheet(*BottomSheet);
}

void TVekgPictureItem::ScrollDown(int32_t N) {
  if (!MapFixed)
    return;
  const double D = N / 16.0;
  Y -= D;
  TargetY -= D;
  StartY -= D;
}

void TVekgPictureItem::ScrollUp(int32_t N) {
  if (!MapFixed)
    return;
  const double D = N / 16.0;
  Y += D;
  TargetY += D;
  StartY += D;
}

void TVekgPictureItem::ScrollLeft(int32_t N) {
  if (!MapFixed)
    return;
  const double D = N / 16.0;
  X += D;
  TargetX += D;
  StartX += D;
}

void TVekgPictureItem::ScrollRight(int32_t N) {
  if (!MapFixed)
    return;
  const double D = N / 16.0;
  X -= D;
  TargetX -= D;
  StartX -= D;
}

// ---- the fifty slots ----

TVekgPicture::TVekgPicture() : Links(std::make_unique<TPictureFieldLinks>(*this)) {
  CreateSlots();
  SetPictureLinks(Links.get());
}

TVekgPicture::~TVekgPicture() {
  if (&PictureLinks() == Links.get())
    SetPictureLinks(nullptr);
}

void TVekgPicture::CreateSlots() {
  for (int32_t Id = 1; Id <= SlotCount; ++Id)
    GetOrCreate(Id);
}

TVekgPictureItem *TVekgPicture::GetPicture(int32_t Id) const {
  TVekgPictureItem *Item = FindById(Id);
  if (!Item)
    AssertFailure("VGD_Picture", 526);
  return Item;
}

template <class TStep> void TVekgPicture::ForEachSlot(TStep Step) {
  // Ids are kept ascending: slots 1 to 50 come first, in order.
  for (int32_t I = 0; I < Count(); ++I) {
    TVekgPictureItem *Item = Items(I);
    if (Item->Id < 1)
      continue;
    if (Item->Id > SlotCount)
      break;
    Step(*Item);
  }
}

void TVekgPicture::UpdateAll() {
  ForEachSlot([](TVekgPictureItem &P) { P.Update(); });
}

void TVekgPicture::DrawAll() {
  DrawAll(ScreenBoard());
}

void TVekgPicture::DrawAll(TNimbraBoard &Board) {
  ForEachSlot([&Board](TVekgPictureItem &P) { P.Draw(Board); });
}

void TVekgPicture::EraseAll() {
  ForEachSlot([](TVekgPictureItem &P) { P.Erase(); });
}

void TVekgPicture::ScrollDown(int32_t N) {
  ForEachSlot([N](TVekgPictureItem &P) { P.ScrollDown(N); });
}

void TVekgPicture::ScrollUp(int32_t N) {
  ForEachSlot([N](TVekgPictureItem &P) { P.ScrollUp(N); });
}

void TVekgPicture::ScrollLeft(int32_t N) {
  ForEachSlot([N](TVekgPictureItem &P) { P.ScrollLeft(N); });
}

void TVekgPicture::ScrollRight(int32_t N) {
  ForEachSlot([N](TVekgPictureItem &P) { P.ScrollRight(N); });
}

void TVekgPicture::LoadFromStream(TStream &Stream) {
  // The list's own read empties it first and leaves it empty on an error.
  TCatalogOf::LoadFromStream(Stream);
  CreateSlots();
  // Each picture file is read again once the records are in; a file that
  // cannot be loaded leaves the list with no slots and the error goes on.
  // (The records alone, as the save dump reads them, open no file.)
  try {
    for (int32_t I = 0; I < Count(); ++I)
      Items(I)->LoadImage();
  } catch (...) {
    Clear();
    throw;
  }
}

} // namespace fbw
