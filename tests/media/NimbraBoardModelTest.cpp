// Every drawing operation of the screen board against a plain model of it,
// pixel by pixel from its formulas with no tables, runs or clipping shortcuts,
// on random sheets, boards, positions, zooms, angles, waves and opacities.
// Source rectangles lie inside their sheets, as callers keep them; the
// fast paths (one-run rotation rows, wave column tables, vector blends)
// must give exactly the model's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace fbw {
namespace {

// The board's pixels as the formulas give them.
struct Model {
  int W, H;
  std::vector<uint16_t> P;
  const TNimbraSheet *S;
  void Put(int64_t x, int64_t y, uint8_t i) {
    if (x < 0 || y < 0 || x >= W || y >= H)
      return;
    if (S->Transparent && i == 0)
      return;
    uint16_t c = S->Lut[i];
    uint16_t &d = P[y * W + x];
    if (S->Opacity >= 255) {
      d = c;
      return;
    }
    int Wt = std::max(S->Opacity, 0) + 1;
    int r = ((c >> 11) * Wt + (d >> 11) * (257 - Wt)) / 256;
    int g = (((c >> 5) & 63) * Wt + ((d >> 5) & 63) * (257 - Wt)) / 256;
    int b = ((c & 31) * Wt + (d & 31) * (257 - Wt)) / 256;
    d = uint16_t(r * 2048 + g * 32 + b);
  }
  uint8_t Px(int64_t x, int64_t y) { return S->ScanLine(int32_t(y))[x]; }
  void Draw(int X, int Y, TRect R) {
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (x >= 0 && y >= 0 && x < S->Width() && y < S->Height())
          Put(X + x - R.Left, Y + y - R.Top, Px(x, y));
  }
  void Stretch(TRect D, TRect R) {
    int64_t SW = R.Width(), SH = R.Height(), DW = D.Width(), DH = D.Height();
    if (SW == DW && SH == DH) {
      Draw(D.Left, D.Top, R);
      return;
    }
    if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0)
      return;
    for (int64_t y = D.Top; y < D.Bottom; ++y)
      for (int64_t x = D.Left; x < D.Right; ++x) {
        if (x < 0 || y < 0 || x >= W || y >= H)
          continue;
        Put(x, y, Px(R.Left + (x - D.Left) * SW / DW, R.Top + (y - D.Top) * SH / DH));
      }
  }
  void Zoom(int CX, int CY, TRect R, int HW, int HH, double Z) {
    TRect D{int32_t(std::nearbyint(CX - Z * HW)), int32_t(std::nearbyint(CY - Z * HH)),
            int32_t(std::nearbyint(CX + Z * HW)), int32_t(std::nearbyint(CY + Z * HH))};
    if (Z == 1)
      Draw(D.Left, D.Top, R);
    else
      Stretch(D, R);
  }
  void Rotate(int CX, int CY, TRect R, int HW, int HH, uint8_t A, double Z) {
    if (!(Z > 0))
      return;
    double s = Sin256(A), c = Cos256(A);
    double Wd = R.Width(), Hd = R.Height();
    int64_t x0 = int64_t(std::trunc(CX - Z * (HW * c - HH * s))),
            y0 = int64_t(std::trunc(CY - Z * (HW * s + HH * c)));
    int64_t x1 = int64_t(std::trunc(Z * Wd * c + x0)), y1 = int64_t(std::trunc(Z * Wd * s + y0));
    int64_t x2 = int64_t(std::trunc(x0 - Z * Hd * s)), y2 = int64_t(std::trunc(Z * Hd * c + y0));
    int64_t x3 = int64_t(std::trunc(Z * Wd * c + x2)), y3 = int64_t(std::trunc(Z * Wd * s + y2));
    int64_t l = std::max<int64_t>(std::min({x0, x1, x2, x3}), 0),
            t = std::max<int64_t>(std::min({y0, y1, y2, y3}), 0);
    int64_t r = std::min<int64_t>(std::max({x0, x1, x2, x3}), W),
            b = std::min<int64_t>(std::max({y0, y1, y2, y3}), H);
    if (b <= t)
      return;
    uint32_t du = uint32_t(int64_t(std::trunc(c * 65536 / Z))),
             dv = uint32_t(int64_t(std::trunc(-s * 65536 / Z)));
    for (int64_t y = t; y < b; ++y) {
      uint32_t u = uint32_t(int64_t(std::trunc((((l - CX) * c + (y - CY) * s) / Z + HW + R.Left) * 65536)));
      uint32_t v = uint32_t(int64_t(std::trunc(((-(l - CX) * s + (y - CY) * c) / Z + HH + R.Top) * 65536)));
      for (int64_t x = l; x < r; ++x) {
        int64_t su = u >> 16, sv = v >> 16;
        if (R.Left <= su && su < R.Right && R.Top <= sv && sv < R.Bottom)
          Put(x, y, Px(su, sv));
        u += du;
        v += dv;
      }
    }
  }
  void Wave(int CX, int CY, TRect R, int HW, int HH, int Amp, int Per, uint8_t Ph, double Z) {
    int64_t SW = R.Width(), SH = R.Height();
    int64_t left = CX - int64_t(std::trunc(HW * Z)), right = CX + int64_t(std::trunc(HW * Z));
    int64_t top = CY - int64_t(std::trunc(Z * HH)), bottom = CY + int64_t(std::trunc(Z * HH));
    int64_t cols = int64_t(std::trunc(Z * SW)), rows = int64_t(std::trunc(Z * SH));
    if (SH <= 0 || rows <= 0)
      return;
    int64_t st = R.Top, sl = SH, dt = top, dl = rows;
    // source against sheet height (inside: nothing), destination against board height
    if (dt < 0) {
      int64_t n = dl + dt;
      int64_t ns = sl * n / dl;
      st += sl - ns;
      sl = ns;
      dl = n;
      dt = 0;
    }
    if (dt + dl > H) {
      int64_t n = H - dt;
      sl = std::max<int64_t>(1, sl * n / dl);
      dl = n;
    }
    if (!(sl > 0 && dl > 0 && left < right && top < bottom && Per > 0))
      return;
    for (int64_t q = 0; q < dl; ++q) {
      int64_t rt = std::min<int64_t>(sl - 1, SH * (q + dt - top) / (bottom - top) + R.Top - st);
      uint8_t idx = uint8_t((Ph + q * 256 * sl / dl / Per) & 255);
      int64_t off = int64_t(std::trunc(Sin256(idx) * Amp * Z));
      for (int64_t i = std::max<int64_t>(0, -left - off); i < std::min<int64_t>(cols, W - left - off); ++i) {
        int64_t ct = std::min<int64_t>(SW - 1, SW * i / (right - left));
        Put(left + off + i, dt + q, Px(R.Left + ct, st + rt));
      }
    }
  }
};

// Banded: sheets whose rows begin and end with runs of index 0 and whose
// top and bottom rows may hold only index 0, as pictures and their halves
// do, so that the shortcuts over empty rows and edges are exercised.
void RunCases(int N, int SMax, int BMax, int CMax, int AMax, unsigned Seed, bool Banded = false) {
  std::mt19937 G(Seed);
  auto Rn = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(G); };
  const double Zs[] = {0.5, 1.0, 1.5, 2.0, 0.75, 3.0, 1.3, 0.33, 2.5};
  const int32_t Ops[] = {255, 0, 100, 254, 300, -5, 1};
  int Fails = 0;
  for (int It = 0; It < N && Fails < 10; ++It) {
    TNimbraSheet S;
    S.SetSize(Rn(1, SMax), Rn(1, SMax));
    for (int y = 0; y < S.Height(); ++y)
      for (int x = 0; x < S.Width(); ++x)
        S.ScanLine(y)[x] = uint8_t(Rn(0, 3) ? Rn(1, 255) : 0);
    if (Banded) {
      const int Top = Rn(0, S.Height()), Bottom = Rn(Top, S.Height());
      for (int y = 0; y < S.Height(); ++y) {
        uint8_t *Row = S.ScanLine(y);
        if (y < Top || y >= Bottom || Rn(0, 7) == 0) {
          std::memset(Row, 0, size_t(S.Width()));
          continue;
        }
        const int L = Rn(0, S.Width()), R = Rn(L, S.Width());
        std::memset(Row, 0, size_t(L));
        std::memset(Row + R, 0, size_t(S.Width() - R));
      }
    }
    for (int I = 0; I < 256; ++I)
      S.Lut[I] = uint16_t(G());
    S.Transparent = Rn(0, 1);
    S.Opacity = Ops[Rn(0, 6)];
    TNimbraBoard B;
    B.SetSize(Rn(1, BMax), Rn(1, BMax));
    for (int i = 0; i < B.Width() * B.Height(); ++i)
      B.Bits()[i] = uint16_t(G());
    Model M{B.Width(), B.Height(), std::vector<uint16_t>(B.Bits(), B.Bits() + B.Width() * B.Height()), &S};
    int l = Rn(0, S.Width()), t = Rn(0, S.Height());
    TRect R{l, t, Rn(l, S.Width()), Rn(t, S.Height())};
    int Op = It % 5;
    double Z = Zs[Rn(0, 8)];
    int CX = Rn(-CMax, 2 * CMax), CY = Rn(-CMax, 2 * CMax), HW = Rn(-2, CMax), HH = Rn(-2, CMax);
    std::string What;
    switch (Op) {
    case 0: {
      int X = Rn(-CMax, 2 * CMax), Y = Rn(-CMax, 2 * CMax);
      B.Draw(X, Y, S, R);
      M.Draw(X, Y, R);
      What = "draw";
      break;
    }
    case 1: {
      TRect D{Rn(-CMax, 2 * CMax), Rn(-CMax, 2 * CMax), 0, 0};
      D.Right = D.Left + Rn(-1, 3 * CMax);
      D.Bottom = D.Top + Rn(-1, 3 * CMax);
      B.StretchDraw(D, S, R);
      M.Stretch(D, R);
      What = "stretch";
      break;
    }
    case 2:
      B.DrawZoom(CX, CY, S, R, HW, HH, Z);
      M.Zoom(CX, CY, R, HW, HH, Z);
      What = "zoom";
      break;
    case 3: {
      uint8_t A = uint8_t(Rn(0, 255));
      B.DrawRotate(CX, CY, S, R, HW, HH, A, Z);
      M.Rotate(CX, CY, R, HW, HH, A, Z);
      What = "rotate " + std::to_string(A);
      break;
    }
    case 4: {
      int Amp = Rn(-AMax, AMax), Per = Rn(-1, 6);
      uint8_t Ph = uint8_t(Rn(0, 255));
      B.DrawWave(CX, CY, S, R, HW, HH, Amp, Per, Ph, Z);
      M.Wave(CX, CY, R, HW, HH, Amp, Per, Ph, Z);
      What = "wave";
      break;
    }
    }
    if (std::memcmp(B.Bits(), M.P.data(), M.P.size() * 2) != 0) {
      ++Fails;
      ADD_FAILURE() << It << " " << What << " sheet " << S.Width() << "x" << S.Height() << " board "
                    << B.Width() << "x" << B.Height() << " R " << R.Left << "," << R.Top << "," << R.Right
                    << "," << R.Bottom << " C " << CX << "," << CY << " H " << HW << "," << HH << " Z " << Z;
    }
  }
}
// Tiny sheets and boards: every edge and rounding case many times over.
TEST(NimbraBoardModel, TinySheetsAndBoards) {
  RunCases(40000, 12, 16, 10, 6, 7);
}
// Rows longer than the blend's chunks and swings wider than the board.
TEST(NimbraBoardModel, LargeSheetsAndWideSwings) {
  RunCases(600, 300, 400, 300, 3000, 9);
}
// Picture-sized sheets and small waves, where rows are long enough for the
// eight-at-a-time paths and the wave's column table is used.
TEST(NimbraBoardModel, PictureSizedSheets) {
  RunCases(3000, 80, 200, 100, 20, 15);
}
// Sheets with empty rows and edges, keyed or not.
TEST(NimbraBoardModel, SheetsWithEmptyRowsAndEdges) {
  RunCases(20000, 12, 16, 10, 6, 11, true);
  RunCases(3000, 80, 200, 100, 20, 17, true);
  RunCases(400, 300, 400, 300, 3000, 13, true);
}
// Pictures split into halves, as pictures with a see-through colour are
// drawn: only a band of rows holds indices other than 0, so a keyed draw
// visits only the board rows that band can reach. Turned by angles at and
// next to each quarter turn (where the band's edges run along board rows),
// at 100, 150 and 200 %, placed across every edge of the board, at the
// opacity extremes; rows of 8 to 140 pixels give whole and partial groups
// of eight.
void SplitPicturesTurnedAcrossEveryEdge() {
  struct Band {
    int Top, Bottom;
  };
  const Band Bands[] = {{0, 32}, {32, 64}, {20, 23}, {63, 64}, {0, 1}};
  const uint8_t Angles[] = {0, 1, 2, 32, 62, 63, 64, 65, 66, 96, 126, 127, 128, 129, 130, 191, 192, 193, 254, 255};
  const double Zooms[] = {1.0, 1.5, 2.0};
  const int32_t Opacities[] = {255, 0, 128, 254};
  // Centres inside, near and beyond each edge of a 160 x 120 board.
  const int Centres[][2] = {{80, 60}, {0, 60}, {-40, 60}, {159, 60}, {200, 60},
                            {80, 0}, {80, -40}, {80, 119}, {80, 160}, {3, 117}};
  std::mt19937 G(21);
  int Fails = 0;
  for (const Band &Bd : Bands) {
    TNimbraSheet S;
    S.SetSize(64, 64);
    for (int y = Bd.Top; y < Bd.Bottom; ++y)
      for (int x = 0; x < 64; ++x)
        S.ScanLine(y)[x] = uint8_t(G() % 4 ? 1 + G() % 255 : 0);
    for (int I = 0; I < 256; ++I)
      S.Lut[I] = uint16_t(G());
    S.Transparent = true;
    for (const uint8_t A : Angles)
      for (const double Z : Zooms)
        for (const int32_t O : Opacities)
          for (const auto &Ct : Centres) {
            if (Fails >= 10)
              return;
            S.Opacity = O;
            TNimbraBoard B;
            B.SetSize(160, 120);
            for (int i = 0; i < B.Width() * B.Height(); ++i)
              B.Bits()[i] = uint16_t(G());
            Model M{B.Width(), B.Height(), std::vector<uint16_t>(B.Bits(), B.Bits() + B.Width() * B.Height()),
                    &S};
            B.DrawRotate(Ct[0], Ct[1], S, S.BoundsRect(), 32, 32, A, Z);
            M.Rotate(Ct[0], Ct[1], S.BoundsRect(), 32, 32, A, Z);
            if (std::memcmp(B.Bits(), M.P.data(), M.P.size() * 2) != 0) {
              ++Fails;
              ADD_FAILURE() << "band " << Bd.Top << "-" << Bd.Bottom << " angle " << int(A) << " zoom " << Z
                            << " opacity " << O << " centre " << Ct[0] << "," << Ct[1];
            }
          }
  }
}
TEST(NimbraBoardModel, SplitPicturesTurnedAcrossEveryEdge) {
  SplitPicturesTurnedAcrossEveryEdge();
}
// Rows go 32 pixels at a time with 512-bit instructions and blended rows 16
// at a time with 256-bit ones where the processor has them; the same cases
// again with the rows held to each narrower width that draws elsewhere.
TEST(NimbraBoardModel, NarrowerRowsWhereTheWiderAreHeldOff) {
  for (const int32_t Bits : {256, 128}) {
    SCOPED_TRACE(Bits);
    LimitRowWidth(Bits);
    RunCases(20000, 12, 16, 10, 6, 31);
    RunCases(3000, 80, 200, 100, 20, 33);
    RunCases(3000, 80, 200, 100, 20, 35, true);
    SplitPicturesTurnedAcrossEveryEdge();
  }
  LimitRowWidth(512);
}
} // namespace
} // namespace fbw
