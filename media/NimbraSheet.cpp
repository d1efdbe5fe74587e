// Image sheets: colour table building, hue rotation, picture loading and
// the sheet-to-sheet operations, plus the clipping helpers the board shares.
#include "media/NimbraSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <span>

#include "media/NimbraPng.h"
#include "media/NimbraXyz.h"
#include "media/Streams.h"
#include "resources/BuiltinResources.h"

namespace fbw {

namespace {

// Takes 64 bits so that two 32-bit settings can be added by the caller without overflow before the
// range is applied.
int32_t Clamp(int64_t V, int32_t Lo, int32_t Hi) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, Lo, Hi));
}

struct TrigTables {
  double Sin[256], Cos[256];
  TrigTables() {
    for (int I = 0; I < 256; ++I) {
      Sin[I] = std::sin(I * M_PI / 128.0);
      Cos[I] = std::cos(I * M_PI / 128.0);
    }
  }
};

// Built once, on first use, before anything can draw.
const TrigTables &BuildTrigTables() {
  static const TrigTables Tables;
  return Tables;
}

// Rounds to the nearest integer, halves to even (the default rounding mode).
double RoundEven(double V) {
  return std::nearbyint(V);
}

} // namespace

// The 8-bit index wraps by itself, so an angle of 320 steps arrives as 64 and no range check is
// needed.
double Sin256(uint8_t Index) {
  return BuildTrigTables().Sin[Index];
}
double Cos256(uint8_t Index) {
  return BuildTrigTables().Cos[Index];
}

// ---- colour controls ----

void TNimbraColorControl::SetTone(int32_t Red, int32_t Green, int32_t Blue, int32_t Saturation,
                                  bool Rebuild) {
  // The present tint is passed through unchanged, so that SetAll compares and stores all eight
  // values in one place.
  SetAll(Red, Green, Blue, Saturation, FTintRed, FTintGreen, FTintBlue, FTintStrength, Rebuild);
}

void TNimbraColorControl::SetTint(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength, bool Rebuild) {
  SetAll(FToneRed, FToneGreen, FToneBlue, FSaturation, Red, Green, Blue, Strength, Rebuild);
}

void TNimbraColorControl::SetAll(int32_t AToneRed, int32_t AToneGreen, int32_t AToneBlue, int32_t ASaturation,
                                 int32_t ATintRed, int32_t ATintGreen, int32_t ATintBlue,
                                 int32_t ATintStrength, bool Rebuild) {
  // Unchanged values return before Rebuild is looked at. Values stored earlier with Rebuild false
  // therefore do not reach the table by being set again with true; that takes UpdateLut itself.
  if (AToneRed == FToneRed && AToneGreen == FToneGreen && AToneBlue == FToneBlue &&
      ASaturation == FSaturation && ATintRed == FTintRed && ATintGreen == FTintGreen &&
      ATintBlue == FTintBlue && ATintStrength == FTintStrength)
    return;
  FToneRed = AToneRed;
  FToneGreen = AToneGreen;
  FToneBlue = AToneBlue;
  FSaturation = ASaturation;
  FTintRed = ATintRed;
  FTintGreen = ATintGreen;
  FTintBlue = ATintBlue;
  FTintStrength = ATintStrength;
  if (Rebuild)
    FOwner.UpdateLut();
}

void TNimbraColorControl::Reset(bool Rebuild) {
  // These are the neutral settings: tone and saturation of 100 and tint strength 0 leave every
  // colour as the palette has it.
  SetAll(100, 100, 100, 100, 0, 0, 0, 0, Rebuild);
}

// ---- sheet ----

TNimbraSheet::TNimbraSheet()
    : FColorControl1(std::make_unique<TNimbraColorControl>(*this)),
      FColorControl2(std::make_unique<TNimbraColorControl>(*this)) {}

TNimbraSheet::~TNimbraSheet() = default;

// A real change of size drops the old pixels and starts with zeros; asking for the present size
// keeps the contents.
void TNimbraSheet::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == FWidth && AHeight == FHeight)
    return;
  // Every change of the pixels must raise this count, because InkRows trusts its remembered answer
  // while the count stands still.
  ++FPixelChanges;
  // A negative size is held as empty rather than as a huge allocation.
  int32_t W = std::max(0, AWidth), H = std::max(0, AHeight);
  // The old buffer is released before the new one is requested, so both are never held together.
  // With the size at 0 meanwhile, an allocation that throws leaves a consistent empty sheet.
  std::vector<uint8_t>().swap(FPixels);
  FWidth = FHeight = 0;
  FPixels.assign(static_cast<size_t>(W) * static_cast<size_t>(H) + TailBytes, 0);
  FWidth = W;
  FHeight = H;
}

// The size is kept; pixels, palette and colour table all become zero. The loaders call this first,
// so a failed load leaves no trace of the former picture.
void TNimbraSheet::Clear() {
  ++FPixelChanges;
  std::fill(FPixels.begin(), FPixels.end(), uint8_t(0));
  Palette.fill(TPaletteEntry{});
  Lut.fill(0);
}

// Swapping with an empty vector gives the memory back, which clear() would not do. Palette and
// colour table stay.
void TNimbraSheet::FreePixels() {
  ++FPixelChanges;
  std::vector<uint8_t>().swap(FPixels);
  FWidth = FHeight = 0;
}

// Only the palette changes here; the colour table follows at the next UpdateLut, so many entries
// can be set for one rebuild.
void TNimbraSheet::SetPaletteEntry(int32_t Index, uint8_t Red, uint8_t Green, uint8_t Blue) {
  if (Index < 0 || Index > 255)
    return; // an index outside the palette changes nothing
  Palette[Index].Red = Red;
  Palette[Index].Green = Green;
  Palette[Index].Blue = Blue;
}

// Turns each palette entry into a 16-bit 5-6-5 colour. The order matters, since each step works on
// the result of the one before: saturation, tone, the tint of control 1, the tint of control 2,
// then brightness.
void TNimbraSheet::UpdateLut() {
  const TNimbraColorControl &C1 = *FColorControl1;
  const TNimbraColorControl &C2 = *FColorControl2;
  // The two controls' tones add, each around 100.
  const int32_t TR = Clamp(int64_t(C1.ToneRed()) + C2.ToneRed() - 100, 0, 200);
  // Two neutral controls give 100 + 100 - 100 = 100. Tones of 150 and 80 give 130, while 200 and
  // 150 would give 250 and are held at 200.
  const int32_t TG = Clamp(int64_t(C1.ToneGreen()) + C2.ToneGreen() - 100, 0, 200);
  const int32_t TB = Clamp(int64_t(C1.ToneBlue()) + C2.ToneBlue() - 100, 0, 200);
  const int32_t TS = Clamp(int64_t(C1.Saturation()) + C2.Saturation() - 100, 0, 200);
  // Tint values and the brightness are clamped to their ranges so that no
  // channel can leave its bits.
  struct Tint {
    int32_t S, R, G, B;
  };
  const Tint Tints[2] = {
      {Clamp(C1.TintStrength(), 0, 32), Clamp(C1.TintRed(), 0, 31), Clamp(C1.TintGreen(), 0, 31),
       Clamp(C1.TintBlue(), 0, 31)},
      {Clamp(C2.TintStrength(), 0, 32), Clamp(C2.TintRed(), 0, 31), Clamp(C2.TintGreen(), 0, 31),
       Clamp(C2.TintBlue(), 0, 31)},
  };
  const int32_t P = Clamp(Brightness, 0, 200);

  for (int I = 0; I < 256; ++I) {
    // Red and blue shrink to 0..31 and green to 0..63, the ranges all the later steps count in.
    int32_t R = Palette[I].Red / 8, G = Palette[I].Green / 4, B = Palette[I].Blue / 8;

    // Grey is on the 0..31 scale. Green already counts double through its wider range, so white
    // gives (93 + 189 + 31) / 10 = 31. Wherever green is mixed with it, Grey is doubled.
    const int32_t Grey = (3 * R + 3 * G + B) / 10;
    if (TS < 100) {
      R = (Grey * (100 - TS) + TS * R) / 100;
      G = ((100 - TS) * 2 * Grey + TS * G) / 100;
      B = (Grey * (100 - TS) + TS * B) / 100;
    } else if (TS > 100) {
      // Above 100 the channels are pushed away from grey, by up to twice their distance from it.
      // With TS 150, R 20 and Grey 10 the result is (50 * 20 + 50 * 40) / 100 = 30. The push can
      // overshoot both ends, hence the clamps.
      const int32_t H = 200 - TS, L = TS - 100;
      R = std::clamp((H * R + L * (3 * R - 2 * Grey)) / 100, 0, 31);
      G = std::clamp((H * G + L * (3 * G - 4 * Grey)) / 100, 0, 63);
      B = std::clamp((H * B + L * (3 * B - 2 * Grey)) / 100, 0, 31);
    }
    // A tone above 100 covers that share of the way to the channel's maximum, one below 100 scales
    // towards 0: R 11 becomes 21 at 150 and 5 at 50.
    if (TR > 100)
      R = R + (TR - 100) * (31 - R) / 100;
    else if (TR < 100)
      R = TR * R / 100;
    if (TG > 100)
      G = G + (TG - 100) * (63 - G) / 100;
    else if (TG < 100)
      G = TG * G / 100;
    if (TB > 100)
      B = B + (TB - 100) * (31 - B) / 100;
    else if (TB < 100)
      B = TB * B / 100;

    for (const Tint &T : Tints) {
      // Strength 0 leaves the colour alone, 32 replaces it outright; a full tint of control 2 thus
      // hides that of control 1.
      if (T.S <= 0)
        continue;
      // With strength 8, tint 31 and R 15 this gives (248 + 360) / 32 = 19.
      R = (T.S * T.R + (32 - T.S) * R) / 32;
      // Tint green is given as 0..31 like the others and doubled to fit the 6-bit channel.
      G = (T.S * 2 * T.G + (32 - T.S) * G) / 32;
      B = (T.S * T.B + (32 - T.S) * B) / 32;
    }

    // Brightness comes last so that it also acts on the tints: 0 makes everything black, 200
    // everything white.
    if (P < 100) {
      R = P * R / 100;
      G = P * G / 100;
      B = P * B / 100;
    } else if (P > 100) {
      R = R + (P - 100) * (31 - R) / 100;
      G = G + (P - 100) * (63 - G) / 100;
      B = B + (P - 100) * (31 - B) / 100;
    }
    R = std::clamp(R, 0, 31);
    G = std::clamp(G, 0, 63);
    B = std::clamp(B, 0, 31);
    // Red takes the top 5 bits, green the middle 6, blue the low 5; white is 63488 + 2016 + 31 =
    // 65535.
    Lut[I] = static_cast<uint16_t>(R * 2048 + G * 32 + B);
  }
}

namespace {

// Hue comes out in degrees from 0 to below 360, S and V in 0..255. Greys have no hue and report 0;
// testing S first also keeps D from being zero in the divisions.
void RgbToHsv(int32_t Red, int32_t Green, int32_t Blue, double &Hue, double &S, double &V) {
  const int32_t Max = std::max({Red, Green, Blue}), Min = std::min({Red, Green, Blue});
  V = Max;
  S = Max == 0 ? 0 : (Max - Min) * 255 / Max;
  if (S != 0) {
    const double D = Max - Min;
    if (Red == Max)
      Hue = (Green - Blue) / D * 60;
    else if (Green == Max)
      Hue = ((Blue - Red) / D + 2) * 60;
    else
      Hue = ((Red - Green) / D + 4) * 60;
  } else {
    Hue = 0;
  }
  // Red as the largest channel with more blue than green gives a negative angle, which is moved up
  // a full turn: -30 becomes 330.
  if (Hue < 0)
    Hue += 360;
}

// The clamp must precede the cast, as converting a double outside the byte's range is undefined.
uint8_t ToByte(double V) {
  return static_cast<uint8_t>(std::clamp(RoundEven(V), 0.0, 255.0));
}

// Expects a hue below 360; sector 6 and above would fall to the default case and come out grey.
void HsvToRgb(double Hue, double S, double V, TPaletteEntry &E) {
  double R = V, G = V, B = V;
  if (S > 0) {
    const double Sector = std::trunc(Hue / 60);
    const double F = Hue / 60 - Sector;
    // C is the distance between the largest and smallest channel, and M the part of it the middle
    // channel has covered within the sector. Hue 90, S 255, V 200 gives sector 1, C 200, M 100 and
    // the colour 100, 200, 0.
    const double C = S * V / 255;
    const double M = RoundEven(F * C);
    const double Lo = V - C;
    switch (static_cast<int>(Sector)) {
    case 0:
      R = V, G = Lo + M, B = Lo;
      break;
    case 1:
      R = V - M, G = V, B = Lo;
      break;
    case 2:
      R = Lo, G = V, B = Lo + M;
      break;
    case 3:
      R = Lo, G = V - M, B = V;
      break;
    case 4:
      R = Lo + M, G = Lo, B = V;
      break;
    case 5:
      R = V, G = Lo, B = V - M;
      break;
    default:
      break;
    }
  }
  E.Red = ToByte(R);
  E.Green = ToByte(G);
  E.Blue = ToByte(B);
  E.Flags = 0;
}

} // namespace

// The palette itself is rewritten, so turns add up over calls, along with their rounding. The
// table is rebuilt even for 0 degrees.
void TNimbraSheet::RotateHue(int32_t Degrees) {
  if (Degrees != 0) {
    // Entry 0 is left out; it is the index that a transparent CopyRect skips.
    for (int I = 1; I < 256; ++I) {
      TPaletteEntry &E = Palette[I];
      double Hue, S, V;
      RgbToHsv(E.Red, E.Green, E.Blue, Hue, S, V);
      int64_t H = static_cast<int64_t>(RoundEven(Hue + Degrees)) % 360;
      // A turn backwards lands in 0..359 like a turn forwards, instead of
      // a negative hue that no colour sector holds.
      if (H < 0)
        H += 360;
      HsvToRgb(static_cast<double>(H), S, V, E);
    }
  }
  UpdateLut();
}

// ---- loading ----

void LoadImageBytes(TBitmap &Bitmap, std::vector<uint8_t> Bytes) {
  TMemoryStream S(std::move(Bytes));
  uint8_t Sig[4];
  S.ReadBuffer(Sig, 4);
  // Each reader checks the signature itself, so the stream must be back at its start. The format
  // is chosen by these bytes, not by a file extension.
  S.SetPosition(0);
  if (Sig[0] == 137 && Sig[1] == 'P' && Sig[2] == 'N' && Sig[3] == 'G')
    ReadPngImage(Bitmap, S);
  else if (std::memcmp(Sig, "XYZ1", 4) == 0)
    ReadXyzImage(Bitmap, S);
  else
    ReadBmpImage(Bitmap, S);
  if (Bitmap.Empty())
    throw EInvalidGraphic("Invalid Bitmap Image.");
}

void LoadImageFile(TBitmap &Bitmap, const std::string &FileName) {
  TMemoryStream S;
  S.LoadFromFile(FileName);
  LoadImageBytes(Bitmap, std::move(S.Bytes()));
}

void TNimbraSheet::LoadFromBitmap(const TBitmap &Bitmap, TPoint Origin) {
  // The message keeps the spelling the program has always shown.
  if (Bitmap.BitsPerPixel() != 8)
    throw EInvalidGraphic("Inavlid image format");
  // The sheet takes the size of the whole picture even when Origin cuts part of it off. Without
  // AutoSize the sheet keeps its size, and pixels the picture does not reach stay as they were.
  if (AutoSize)
    SetSize(Bitmap.Width(), Bitmap.Height());
  // An origin outside the picture is held at its edges, so no row or column
  // before or after the picture is ever read.
  const int32_t OX = std::clamp(Origin.X, 0, Bitmap.Width());
  const int32_t OY = std::clamp(Origin.Y, 0, Bitmap.Height());
  // An origin at the picture's right edge leaves 0 columns, and then no pixels are copied, though
  // palette and table are still taken over.
  const int32_t Cols = std::min(Bitmap.Width() - OX, FWidth);
  const int32_t Rows = std::min(Bitmap.Height() - OY, FHeight);
  if (Cols > 0)
    for (int32_t I = 0; I < Rows; ++I)
      std::memcpy(ScanLine(I), Bitmap.ScanLine(OY + I) + OX, size_t(Cols));
  Palette = Bitmap.Palette;
  UpdateLut();
}

namespace {

// Runs a load and clears the sheet when it fails. Without RaiseOnError the caller gets only a
// blank sheet as the sign of failure. Exceptions of other types pass through untouched.
template <typename Load> void GuardedLoad(TNimbraSheet &Sheet, bool RaiseOnError, Load &&L) {
  try {
    L();
  } catch (const Exception &) {
    Sheet.Clear();
    if (RaiseOnError)
      throw;
  } catch (const std::bad_alloc &) {
    Sheet.Clear();
    if (RaiseOnError)
      throw EOutOfMemory();
  }
}

} // namespace

void TNimbraSheet::LoadFromFileAt(const std::string &FileName, TPoint Origin, bool RaiseOnError) {
  Clear();
  // An empty name is a way to blank the sheet, not an error.
  if (FileName.empty())
    return;
  GuardedLoad(*this, RaiseOnError, [&] {
    TBitmap B;
    LoadImageFile(B, FileName);
    LoadFromBitmap(B, Origin);
  });
}

void TNimbraSheet::LoadFromFile(const std::string &FileName, bool RaiseOnError) {
  LoadFromFileAt(FileName, TPoint{0, 0}, RaiseOnError);
}

void TNimbraSheet::LoadFromBitmapResource(const uint8_t *Data, size_t Size, bool RaiseOnError) {
  Clear();
  GuardedLoad(*this, RaiseOnError, [&] {
    TBitmap B;
    // The stream works on its own copy, so Data is needed only during the call.
    TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
    ReadBmpImage(B, S);
    if (B.Empty())
      throw EInvalidGraphic("Invalid Bitmap Image.");
    LoadFromBitmap(B, TPoint{0, 0});
  });
}

void TNimbraSheet::LoadFromXyzResource(const uint8_t *Data, size_t Size, bool RaiseOnError) {
  Clear();
  GuardedLoad(*this, RaiseOnError, [&] {
    TBitmap B;
    TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
    ReadXyzImage(B, S);
    if (B.Empty())
      throw EInvalidGraphic("Invalid Bitmap Image.");
    LoadFromBitmap(B, TPoint{0, 0});
  });
}

namespace {

std::span<const uint8_t> Resource(std::string_view Type, std::string_view Name) {
  const std::span<const uint8_t> R = FindBuiltinResource(Type, Name);
  // An empty resource counts as missing. The error is an Exception, so the guard around the
  // callers handles it like a bad picture.
  if (R.empty())
    throw Exception("Resource " + std::string(Name) + " not found");
  return R;
}

} // namespace

void TNimbraSheet::LoadFromBitmapResource(std::string_view ResourceName, bool RaiseOnError) {
  Clear();
  GuardedLoad(*this, RaiseOnError, [&] {
    const auto R = Resource("BITMAP", ResourceName);
    // The inner load always raises, so that the failure reaches the outer guard, where the
    // caller's RaiseOnError decides.
    LoadFromBitmapResource(R.data(), R.size(), true);
  });
}

void TNimbraSheet::LoadFromXyzResource(std::string_view ResourceName, bool RaiseOnError) {
  Clear();
  GuardedLoad(*this, RaiseOnError, [&] {
    const auto R = Resource("XYZ", ResourceName);
    LoadFromXyzResource(R.data(), R.size(), true);
  });
}

// ---- sheet-to-sheet operations ----

void TNimbraSheet::FlipHorizontal() {
  for (int32_t Y = 0; Y < FHeight; ++Y)
    std::reverse(ScanLine(Y), ScanLine(Y) + FWidth);
}

namespace {

// Right and Bottom are exclusive, so Right may equal W. Inverted rectangles are refused.
bool Inside(const TRect &R, int32_t W, int32_t H) {
  return R.Left >= 0 && R.Top >= 0 && R.Right <= W && R.Bottom <= H && R.Left <= R.Right && R.Top <= R.Bottom;
}

// The part of R inside a W x H sheet; empty when nothing is.
TRect Intersect(const TRect &R, int32_t W, int32_t H) {
  TRect C{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, W), std::min(R.Bottom, H)};
  // A rectangle wholly to the right, say 120..140 on a sheet 100 wide, would come out as 120..100;
  // it becomes 120..120, so loops over it do not run.
  if (C.Right < C.Left)
    C.Right = C.Left;
  if (C.Bottom < C.Top)
    C.Bottom = C.Top;
  return C;
}

} // namespace

bool TNimbraSheet::RectsEqual(const TRect &RectA, const TRect &RectB) const {
  if (RectA.Width() != RectB.Width() || RectA.Height() != RectB.Height())
    return false;
  if (RectA.Height() <= 0)
    return true;
  // Rows of no bytes are equal whatever they are: nothing is compared.
  if (RectA.Width() <= 0)
    return true;
  // Rectangles reaching outside the sheet are refused rather than read
  // outside the pixels.
  if (!Inside(RectA, FWidth, FHeight) || !Inside(RectB, FWidth, FHeight))
    return false;
  // Palette indices are compared, not colours: two entries of the same colour still count as
  // different.
  const size_t N = size_t(RectA.Width());
  for (int32_t I = 0; I < RectA.Height(); ++I)
    if (N && std::memcmp(ScanLine(RectA.Top + I) + RectA.Left, ScanLine(RectB.Top + I) + RectB.Left, N) != 0)
      return false;
  return true;
}

bool TNimbraSheet::RectIsEmpty(const TRect &R) const {
  // Only the part inside the sheet is looked at.
  const TRect C = Intersect(R, FWidth, FHeight);
  for (int32_t Y = C.Top; Y < C.Bottom; ++Y) {
    const uint8_t *P = ScanLine(Y);
    for (int32_t X = C.Left; X < C.Right; ++X)
      if (P[X] != 0)
        return false;
  }
  return true;
}

// Finds the rows holding any nonzero pixel: Top is the first, Bottom one past the last. Ink in
// rows 12 to 15 gives 12 and 16; with no ink both are equal.
void TNimbraSheet::InkRows(const TRect &R, int32_t &Top, int32_t &Bottom) const {
  const TRect C = Intersect(R, FWidth, FHeight);
  // The last answer is reused while the clipped rectangle and the change count are the same.
  if (FInkRows.Known && FInkRows.Changes == FPixelChanges && FInkRows.Rect == C) {
    Top = FInkRows.Top;
    Bottom = FInkRows.Bottom;
    return;
  }
  // Eight bytes of a row are tested at a time.
  const auto Inked = [&](int32_t Y) {
    const uint8_t *P = ScanLine(Y) + C.Left;
    const int32_t N = C.Right - C.Left;
    uint64_t Any = 0;
    int32_t X = 0;
    for (; X + 8 <= N; X += 8) {
      uint64_t G;
      // The copy through memcpy allows P + X to have any alignment.
      std::memcpy(&G, P + X, 8);
      Any |= G;
    }
    for (; X < N; ++X)
      Any |= P[X];
    return Any != 0;
  };
  int32_t T = C.Top, B = C.Bottom;
  while (T < B && !Inked(T))
    ++T;
  // Stopping at T keeps a blank rectangle from being searched twice.
  while (B > T && !Inked(B - 1))
    --B;
  FInkRows = {true, FPixelChanges, C, T, B};
  Top = T;
  Bottom = B;
}

// A rectangle with nothing inside the sheet counts as solid, just as RectIsEmpty calls it empty.
bool TNimbraSheet::RectIsSolid(const TRect &R) const {
  const TRect C = Intersect(R, FWidth, FHeight);
  for (int32_t Y = C.Top; Y < C.Bottom; ++Y) {
    const uint8_t *P = ScanLine(Y);
    for (int32_t X = C.Left; X < C.Right; ++X)
      if (P[X] == 0)
        return false;
  }
  return true;
}

void TNimbraSheet::FillRect(const TRect &R, uint8_t Index) {
  int32_t X = R.Left, Y = R.Top, W = R.Width(), H = R.Height();
  ClipRectToSize(X, Y, W, H, FWidth, FHeight);
  if (W <= 0 || H <= 0)
    return;
  for (int32_t I = 0; I < H; ++I)
    std::memset(ScanLine(Y + I) + X, Index, size_t(W));
}

// Copies raw palette indices; neither palette is consulted or changed. Whether index 0 is skipped
// depends on the source's Transparent, not the target's.
void TNimbraSheet::CopyRect(int32_t X, int32_t Y, const TNimbraSheet &Source, const TRect &SourceRect) {
  int32_t Sx = SourceRect.Left, Sy = SourceRect.Top, W = SourceRect.Width(), H = SourceRect.Height();
  if (!ClipBlit(Sx, Sy, W, H, X, Y, Source.FWidth, Source.FHeight, FWidth, FHeight))
    return;
  // A copy within one sheet reads from a snapshot, so overlapping
  // rectangles copy what was there before.
  std::vector<uint8_t> Snapshot;
  const uint8_t *Src = Source.PixelData();
  ptrdiff_t SrcPitch = Source.FWidth;
  if (&Source == this) {
    Snapshot.resize(size_t(W) * size_t(H));
    for (int32_t I = 0; I < H; ++I)
      std::memcpy(&Snapshot[size_t(I) * W], ScanLine(Sy + I) + Sx, size_t(W));
    Src = Snapshot.data();
    SrcPitch = W;
    // The snapshot holds just the clipped rectangle, so reading starts at its corner with rows W
    // apart.
    Sx = Sy = 0;
  }
  for (int32_t I = 0; I < H; ++I) {
    const uint8_t *S = Src + (Sy + I) * SrcPitch + Sx;
    uint8_t *D = ScanLine(Y + I) + X;
    if (Source.Transparent) {
      for (int32_t J = 0; J < W; ++J)
        if (S[J] != 0)
          D[J] = S[J];
    } else {
      std::memcpy(D, S, size_t(W));
    }
  }
}

// ---- clipping ----

void ClipSpan(int32_t &Pos, int32_t &Len, int32_t Limit) {
  // Worked out in 64 bits, since P + L can exceed 32. Position -5 with length 20 and limit 10
  // becomes position 0, length 10. A span past the limit ends with length 0 or less, which callers
  // must test.
  int64_t P = Pos, L = Len;
  if (P < 0) {
    L += P;
    P = 0;
  }
  if (P + L > Limit)
    L = int64_t(Limit) - P;
  Pos = static_cast<int32_t>(P);
  Len = static_cast<int32_t>(std::clamp<int64_t>(L, INT32_MIN, INT32_MAX));
}

void ClipSpanPair(int32_t &Pos, int32_t &OtherPos, int32_t &Len, int32_t Limit) {
  int64_t P = Pos, L = Len;
  if (P < 0) {
    L += P;
    // What is cut from the front moves the other side equally: -3, 10 and length 8 become 0, 13
    // and length 5. A cut at the far end only shortens the length.
    OtherPos = static_cast<int32_t>(int64_t(OtherPos) - P);
    P = 0;
  }
  if (P + L > Limit)
    L = int64_t(Limit) - P;
  Pos = static_cast<int32_t>(P);
  Len = static_cast<int32_t>(std::clamp<int64_t>(L, INT32_MIN, INT32_MAX));
}

void ClipRectToSize(int32_t &X, int32_t &Y, int32_t &W, int32_t &H, int32_t Width, int32_t Height) {
  ClipSpan(X, W, Width);
  ClipSpan(Y, H, Height);
}

// Clips against the source, then the target. The second pass advances the source position by just
// what it takes off the length, so the source bounds still hold. On false the changed values must
// not be used.
bool ClipBlit(int32_t &Sx, int32_t &Sy, int32_t &W, int32_t &H, int32_t &Dx, int32_t &Dy, int32_t SourceW,
              int32_t SourceH, int32_t TargetW, int32_t TargetH) {
  ClipSpanPair(Sx, Dx, W, SourceW);
  ClipSpanPair(Sy, Dy, H, SourceH);
  ClipSpanPair(Dx, Sx, W, TargetW);
  ClipSpanPair(Dy, Sy, H, TargetH);
  return W > 0 && H > 0;
}

} // namespace fbw
