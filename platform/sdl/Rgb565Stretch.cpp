// Nearest-neighbour stretch of RGB565 pixels into a window surface.
#include "platform/sdl/Rgb565Stretch.h"

#include <algorithm>
#include <cstring>

namespace fbw {

namespace {

// The shift of an 8-bit channel mask, or -1 when the mask is not one.
int ByteShift(uint32_t Mask) {
  for (int S = 0; S <= 24; S += 8)
    if (Mask == 0xFFu << S)
      return S;
  return -1;
}

// The source pixel whose centre is nearest to the centre of destination
// pixel D of a run of DLen that shows SLen source pixels.
int32_t Nearest(int64_t D, int64_t SLen, int64_t DLen) {
  return static_cast<int32_t>(std::min(SLen - 1, (2 * D + 1) * SLen / (2 * DLen)));
}

} // namespace

bool Rgb565Stretch::SetFormat(int BytesPerPixel, uint32_t RMask, uint32_t GMask, uint32_t BMask,
                              uint32_t AMask) {
  Bytes = 0;
  if (BytesPerPixel == 2 && RMask == 0xF800 && GMask == 0x07E0 && BMask == 0x001F && AMask == 0) {
    for (uint32_t V = 0; V < 256; ++V) {
      Hi[V] = V << 8;
      Lo[V] = V;
    }
    Black = 0;
    Bytes = 2;
    return true;
  }
  const int R = ByteShift(RMask), G = ByteShift(GMask), B = ByteShift(BMask);
  if (BytesPerPixel != 4 || R < 0 || G < 0 || B < 0 || R == G || G == B || R == B ||
      (AMask & (RMask | GMask | BMask)) != 0)
    return false;
  // The high byte holds red and the top three bits of green, the low byte
  // the other three bits of green and blue. Green's widened value
  // g5 g4 g3 g2 g1 g0 g5 g4 splits without overlap: the top bits give
  // g5 g4 g3 . . . g5 g4, the low ones . . . g2 g1 g0 . .
  for (uint32_t V = 0; V < 256; ++V) {
    const uint32_t R5 = V >> 3, GHi = V & 7, GLo = V >> 5, B5 = V & 31;
    Hi[V] = (((R5 << 3) | (R5 >> 2)) << R) | (((GHi << 5) | (GHi >> 1)) << G) | AMask;
    Lo[V] = ((GLo << 2) << G) | (((B5 << 3) | (B5 >> 2)) << B);
  }
  Black = AMask;
  Bytes = 4;
  return true;
}

template <typename Pixel>
void Rgb565Stretch::Convert(const uint16_t *S, Pixel *Q, const int32_t *Col, int Count, int Step,
                            int Lead) const {
  if (Step == 1) {
    S += Lead;
    for (int X = 0; X < Count; ++X)
      Q[X] = static_cast<Pixel>(Hi[S[X] >> 8] | Lo[S[X] & 0xFF]);
  } else if (Step == 2) {
    S += Lead / 2;
    for (int X = 0; X < Count / 2; ++X) {
      const Pixel P = static_cast<Pixel>(Hi[S[X] >> 8] | Lo[S[X] & 0xFF]);
      Q[2 * X] = P;
      Q[2 * X + 1] = P;
    }
  } else {
    for (int X = 0; X < Count; ++X) {
      const uint16_t P = S[Col[X]];
      Q[X] = static_cast<Pixel>(Hi[P >> 8] | Lo[P & 0xFF]);
    }
  }
}

void Rgb565Stretch::Columns(int Width, const StretchRect &Place, int X0, int X1) {
  if (Width == ColumnWidth && Place.X == ColumnX && Place.W == ColumnW && X0 == ColumnX0 && X1 == ColumnX1)
    return;
  Column.resize(static_cast<size_t>(X1 - X0));
  for (int X = X0; X < X1; ++X)
    Column[static_cast<size_t>(X - X0)] = Nearest(X - Place.X, Width, Place.W);
  ColumnWidth = Width;
  ColumnX = Place.X;
  ColumnW = Place.W;
  ColumnX0 = X0;
  ColumnX1 = X1;
}

StretchRect Rgb565Stretch::Draw(const uint16_t *Src, int Width, int Height, int Pitch, int SrcTop,
                                int SrcBottom, uint8_t *Dst, int DstW, int DstH, int DstPitch,
                                const StretchRect &Place, bool Whole) {
  if (Bytes == 0 || !Dst || DstW <= 0 || DstH <= 0)
    return {};
  // The part of the placement inside the destination.
  const bool Shown = Src && Width > 0 && Height > 0 && Place.W > 0 && Place.H > 0;
  const int X0 = Shown ? std::clamp(Place.X, 0, DstW) : 0;
  const int X1 =
      Shown ? static_cast<int>(std::clamp(int64_t{Place.X} + Place.W, int64_t{0}, int64_t{DstW})) : 0;
  const int Y0 = Shown ? std::clamp(Place.Y, 0, DstH) : 0;
  const int Y1 =
      Shown ? static_cast<int>(std::clamp(int64_t{Place.Y} + Place.H, int64_t{0}, int64_t{DstH})) : 0;
  auto Row = [&](int Y) { return Dst + static_cast<size_t>(Y) * static_cast<size_t>(DstPitch); };
  auto Fill = [&](uint8_t *P, int Count) {
    if (Black == 0) {
      std::memset(P, 0, static_cast<size_t>(Count) * static_cast<size_t>(Bytes));
      return;
    }
    uint32_t *Q = reinterpret_cast<uint32_t *>(P);
    std::fill(Q, Q + Count, Black);
  };
  if (Whole) {
    for (int Y = 0; Y < DstH; ++Y) {
      if (Y < Y0 || Y >= Y1 || X0 >= X1) {
        Fill(Row(Y), DstW);
        continue;
      }
      Fill(Row(Y), X0);
      Fill(Row(Y) + static_cast<size_t>(X1) * static_cast<size_t>(Bytes), DstW - X1);
    }
    SrcTop = 0;
    SrcBottom = Height;
  }
  StretchRect Written;
  if (X0 < X1 && Y0 < Y1 && SrcTop < SrcBottom) {
    const int Count = X1 - X0;
    // The picture as it is or doubled, whole columns from the left: each
    // source pixel is converted once and written Step times in a row.
    const int Lead = X0 - Place.X;
    const int Step = Place.W == Width ? 1 : Place.W == 2 * Width && Lead % 2 == 0 && Count % 2 == 0 ? 2 : 0;
    if (Step == 0)
      Columns(Width, Place, X0, X1);
    const int32_t *Col = Column.data();
    int First = -1, Last = -1, Previous = -1;
    for (int Y = Y0; Y < Y1; ++Y) {
      const int SY = Nearest(Y - Place.Y, Height, Place.H);
      if (SY < SrcTop || SY >= SrcBottom)
        continue;
      uint8_t *D = Row(Y) + static_cast<size_t>(X0) * static_cast<size_t>(Bytes);
      if (SY == Previous) {
        // A source row shown on several rows is converted once.
        std::memcpy(D, Row(Y - 1) + static_cast<size_t>(X0) * static_cast<size_t>(Bytes),
                    static_cast<size_t>(Count) * static_cast<size_t>(Bytes));
      } else {
        const uint16_t *S = Src + static_cast<size_t>(SY) * static_cast<size_t>(Pitch);
        if (Bytes == 4)
          Convert(S, reinterpret_cast<uint32_t *>(D), Col, Count, Step, Lead);
        else
          Convert(S, reinterpret_cast<uint16_t *>(D), Col, Count, Step, Lead);
      }
      Previous = SY;
      if (First < 0)
        First = Y;
      Last = Y;
    }
    if (First >= 0)
      Written = StretchRect{X0, First, X1 - X0, Last - First + 1};
  }
  if (Whole)
    Written = StretchRect{0, 0, DstW, DstH};
  return Written;
}

} // namespace fbw
