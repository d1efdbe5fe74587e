// TNimbraSheet: an 8-bit indexed picture with its own 256-colour palette and
// a derived table of 256 16-bit 5-6-5 colours, which is what the screen
// board writes. Colour effects (tone, saturation, tint, brightness, hue
// rotation) rebuild the table from the palette and never touch pixels.
// Also here: the sine and cosine tables of 256 steps per turn, the picture
// loader that chooses the format by signature, and the clipping helpers
// shared with the board.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/BmpImage.h"
#include "media/Rects.h"

namespace fbw {

class TNimbraSheet;

// Tone and tint settings of a sheet; every sheet owns two, whose tones add.
class TNimbraColorControl {
public:
  explicit TNimbraColorControl(TNimbraSheet &Owner) : FOwner(Owner) {}

  // Each setter stores all its values when any differs and then, when
  // Rebuild is true, rebuilds the owner's table; an unchanged setting does
  // nothing. Values are stored as they come; the table build keeps every
  // channel in range.
  void SetTone(int32_t Red, int32_t Green, int32_t Blue, int32_t Saturation, bool Rebuild);
  void SetTint(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength, bool Rebuild);
  void SetAll(int32_t AToneRed, int32_t AToneGreen, int32_t AToneBlue, int32_t ASaturation, int32_t ATintRed,
              int32_t ATintGreen, int32_t ATintBlue, int32_t ATintStrength, bool Rebuild);
  // Neutral: tones and saturation 100, no tint.
  void Reset(bool Rebuild);

  TNimbraSheet &Owner() const { return FOwner; }
  // Percentages, 100 neutral.
  int32_t ToneRed() const { return FToneRed; }
  int32_t ToneGreen() const { return FToneGreen; }
  int32_t ToneBlue() const { return FToneBlue; }
  int32_t Saturation() const { return FSaturation; }
  // A colour in 5-bit units, 0 to 31 each.
  int32_t TintRed() const { return FTintRed; }
  int32_t TintGreen() const { return FTintGreen; }
  int32_t TintBlue() const { return FTintBlue; }
  // 0 to 32; 0 means no tint.
  int32_t TintStrength() const { return FTintStrength; }

private:
  TNimbraSheet &FOwner;
  int32_t FToneRed = 100, FToneGreen = 100, FToneBlue = 100, FSaturation = 100;
  int32_t FTintRed = 0, FTintGreen = 0, FTintBlue = 0, FTintStrength = 0;
};

class TNimbraSheet {
public:
  TNimbraSheet();
  ~TNimbraSheet();
  TNimbraSheet(const TNimbraSheet &) = delete;
  TNimbraSheet &operator=(const TNimbraSheet &) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  // Red, green, blue and a flags byte per entry (the flags are never read).
  TPalette Palette{};
  // 5-6-5 colours: red bits 11-15, green 5-10, blue 0-4.
  std::array<uint16_t, 256> Lut{};
  // Index 0 is not drawn.
  bool Transparent = false;
  // 255 and above draw opaque; 0 to 254 blend.
  int32_t Opacity = 255;
  // A load resizes the sheet to the picture.
  bool AutoSize = false;
  // Percent; the brightness the table was last built for. The board sets
  // it to its own before each draw.
  int32_t Brightness = 100;

  TNimbraColorControl &ColorControl1() { return *FColorControl1; }
  TNimbraColorControl &ColorControl2() { return *FColorControl2; }
  const TNimbraColorControl &ColorControl1() const { return *FColorControl1; }
  const TNimbraColorControl &ColorControl2() const { return *FColorControl2; }

  // Bytes of 0 after the last pixel, so that the board's wide rows may read
  // any pixel as the low byte of a 32-bit word.
  static constexpr size_t TailBytes = 3;
  // When either differs, new pixels all 0; otherwise nothing (not cleared).
  void SetSize(int32_t AWidth, int32_t AHeight);
  // Every pixel, palette byte and table entry 0; the size is kept.
  void Clear();
  // No pixels; size 0 x 0.
  void FreePixels();
  // Stores one entry; the table is rebuilt only by UpdateLut.
  void SetPaletteEntry(int32_t Index, uint8_t Red, uint8_t Green, uint8_t Blue);
  // Rebuilds the whole table from the palette, tones, tints and Brightness.
  void UpdateLut();
  // Turns the hue of entries 1 to 255, then rebuilds the table.
  void RotateHue(int32_t Degrees);

  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
  // Start of pixel row Y; no bounds test. The writable forms count as a
  // change of the pixels (see PixelChanges).
  uint8_t *ScanLine(int32_t Y) {
    ++FPixelChanges;
    return FPixels.data() + static_cast<ptrdiff_t>(Y) * FWidth;
  }
  const uint8_t *ScanLine(int32_t Y) const { return FPixels.data() + static_cast<ptrdiff_t>(Y) * FWidth; }
  uint8_t *PixelData() {
    ++FPixelChanges;
    return FPixels.data();
  }
  const uint8_t *PixelData() const { return FPixels.data(); }
  // Raised by everything that may write the pixels or change the size (each
  // hand-out of a writable row or of the writable pixels counts): while it
  // stays the same, the pixels are those of the last look, so a cache of
  // what was drawn from them need not compare them.
  uint64_t PixelChanges() const { return FPixelChanges; }

  // Copies an 8-bit picture from Origin into the sheet (resized first when
  // AutoSize), takes its palette and rebuilds the table.
  void LoadFromBitmap(const TBitmap &Bitmap, TPoint Origin);
  // Clears the sheet, then loads the picture file (any format by its
  // signature) from Origin. A failure raises only when RaiseOnError;
  // otherwise the sheet stays cleared.
  void LoadFromFileAt(const std::string &FileName, TPoint Origin, bool RaiseOnError);
  void LoadFromFile(const std::string &FileName, bool RaiseOnError);
  // The same from a built-in resource's bytes: a BMP file, or an XYZ picture.
  void LoadFromBitmapResource(const uint8_t *Data, size_t Size, bool RaiseOnError);
  void LoadFromXyzResource(const uint8_t *Data, size_t Size, bool RaiseOnError);
  // The same from the program's built-in resource of that name (type
  // "BITMAP" or "XYZ"); a missing resource is a failure like any other.
  void LoadFromBitmapResource(std::string_view ResourceName, bool RaiseOnError);
  void LoadFromXyzResource(std::string_view ResourceName, bool RaiseOnError);

  // Every row mirrored in place.
  void FlipHorizontal();
  // Same size and same bytes row for row. Rectangles reaching outside the
  // sheet are never equal.
  bool RectsEqual(const TRect &RectA, const TRect &RectB) const;
  // Every pixel (of the part inside the sheet) is index 0 / none is.
  bool RectIsEmpty(const TRect &R) const;
  bool RectIsSolid(const TRect &R) const;
  // The rows of R (the part inside the sheet) that hold an index other than
  // 0 lie from Top to Bottom - 1; Top == Bottom when none does. The answer
  // is kept until the pixels change, as a split picture's halves ask every
  // frame.
  void InkRows(const TRect &R, int32_t &Top, int32_t &Bottom) const;
  // Clipped to the sheet.
  void FillRect(const TRect &R, uint8_t Index);
  // Copies SourceRect of Source to X, Y, clipped on both sheets; index 0 is
  // skipped when Source is Transparent. Palettes are not copied.
  void CopyRect(int32_t X, int32_t Y, const TNimbraSheet &Source, const TRect &SourceRect);

private:
  std::vector<uint8_t> FPixels;
  int32_t FWidth = 0, FHeight = 0;
  uint64_t FPixelChanges = 0;
  // The last answer of InkRows, for the rectangle and the count of changes
  // it was worked out at.
  struct TInkRows {
    bool Known = false;
    uint64_t Changes = 0;
    TRect Rect{};
    int32_t Top = 0, Bottom = 0;
  };
  mutable TInkRows FInkRows;
  std::unique_ptr<TNimbraColorControl> FColorControl1, FColorControl2;
};

// Sine and cosine of Index x pi / 128: 256 steps make a full turn.
double Sin256(uint8_t Index);
double Cos256(uint8_t Index);

// Reads a picture file into Bitmap, choosing PNG, XYZ or BMP by its first
// four bytes; an empty result raises "Invalid Bitmap Image.".
void LoadImageFile(TBitmap &Bitmap, const std::string &FileName);
// The same from bytes in memory.
void LoadImageBytes(TBitmap &Bitmap, std::vector<uint8_t> Bytes);

// Clipping helpers shared with the board. Sums are taken on 64 bits and
// kept to their low 32, so extreme values never overflow.
// Cuts the span Pos, Len to 0 .. Limit.
void ClipSpan(int32_t &Pos, int32_t &Len, int32_t Limit);
// As ClipSpan; a cut at the start also moves OtherPos forward.
void ClipSpanPair(int32_t &Pos, int32_t &OtherPos, int32_t &Len, int32_t Limit);
// Clips x and y against Width and Height.
void ClipRectToSize(int32_t &X, int32_t &Y, int32_t &W, int32_t &H, int32_t Width, int32_t Height);
// Clips a copy of the source rectangle Sx, Sy, W, H (inside a source of
// SourceW x SourceH) to the destination Dx, Dy (inside TargetW x TargetH).
// False when nothing is left to draw.
bool ClipBlit(int32_t &Sx, int32_t &Sy, int32_t &W, int32_t &H, int32_t &Dx, int32_t &Dy, int32_t SourceW,
              int32_t SourceH, int32_t TargetW, int32_t TargetH);

} // namespace fbw
