// Screen board drawing. Geometry (clipping, column and row tables, fixed-
// point steps) is worked out once per call; the per-pixel work is a table
// lookup and, for blending, a multiply per channel, in loops specialised
// for the four combinations of opaque or blended and keyed or not. Sheet
// pixels are read through the sheet's const form: a draw only reads them,
// and must not count as a change of them.
#include "media/NimbraBoard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "media/NimbraSheet.h"
#include "media/NimbraWideRows.h"

namespace fbw {

namespace {

// Doubles become integers only through these: a value beyond +-2^60 (or
// not a number) is held at the range's ends, so that sums of a few such
// values never overflow 64 bits.
int64_t Trunc64(double V) {
  if (std::isnan(V))
    return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(V), -0x1p60, 0x1p60));
}
int64_t RoundEven64(double V) {
  if (std::isnan(V))
    return 0;
  return static_cast<int64_t>(std::clamp(std::nearbyint(V), -0x1p60, 0x1p60));
}
int32_t To32(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}
// A * B div C on exact integers, truncating toward zero.
int64_t MulDiv(int64_t A, int64_t B, int64_t C) {
  if (C == 0)
    return 0;
  // Most products fit 64 bits, where division is much cheaper.
  int64_t Prod;
  if (!__builtin_mul_overflow(A, B, &Prod) && C != -1)
    return std::clamp<int64_t>(Prod / C, INT64_MIN / 4, INT64_MAX / 4);
  __int128 Q = static_cast<__int128>(A) * B / C;
  if (Q > INT64_MAX / 4)
    return INT64_MAX / 4;
  if (Q < INT64_MIN / 4)
    return INT64_MIN / 4;
  return static_cast<int64_t>(Q);
}

// How one sheet is written: its table and, when blended, the weight of
// its colour (opacity + 1) against the old pixel's (256 - opacity).
struct Pen {
  const uint16_t *Lut;
  uint32_t W, IW;
};

// Eight 16-bit and eight 8-bit lanes, for the blending loop.
typedef uint16_t V16 __attribute__((vector_size(16)));
typedef uint8_t V8 __attribute__((vector_size(8)));

inline uint16_t Blend(uint32_t C, uint32_t D, uint32_t W, uint32_t IW) {
  const uint32_t R = ((C >> 11) * W + (D >> 11) * IW) >> 8;
  const uint32_t G = (((C >> 5) & 63) * W + ((D >> 5) & 63) * IW) >> 8;
  const uint32_t B = ((C & 31) * W + (D & 31) * IW) >> 8;
  return static_cast<uint16_t>((R << 11) | (G << 5) | B);
}

// The keep-scalar mark: an empty assembly statement that claims to change a
// value keeps the compiler from turning the loop that computes it into
// lane-by-lane vector code of its own, at no cost of its own.
#define FBW_KEEP_SCALAR(I) __asm__("" : "+r"(I))

// The colour vectors of sixteen lanes only ever live in the 256-bit
// functions' registers, so their argument passing never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

// Eight new colours C drawn over the pixels Old: blended by the pen's
// weights, and keyed (the old pixel kept where the index in Key is 0).
// Every channel sum stays below 65536, so 16-bit lanes hold it exactly.
// The same for sixteen lanes, where 256-bit instructions draw.
template <bool Keyed, bool Blended, typename V>
[[gnu::always_inline]] inline V Compose(V C, V Key, V Old, V VW, V VIW) {
  V Out = C;
  if constexpr (Blended) {
    const V R = (((C >> 11) * VW + (Old >> 11) * VIW) >> 8) << 11;
    const V G = ((((C >> 5) & 63) * VW + ((Old >> 5) & 63) * VIW) >> 8) << 5;
    const V B = ((C & 31) * VW + (Old & 31) * VIW) >> 8;
    Out = R | G | B;
  }
  if constexpr (Keyed) {
    const V Drawn = (V)(Key != 0);
    Out = (Out & Drawn) | (Old & ~Drawn);
  }
  return Out;
}

// The indices of a row's samples, in order from where Start puts them.
// Straight: the bytes at S.
struct StraightSamples {
  static constexpr bool Contiguous = true, Looked = false;
  const uint8_t *S;
  void Start(int32_t I) { S += I; }
  uint8_t Next() { return *S++; }
};
// The same with their colours already looked up, side by side in Colours.
struct LookedUpSamples {
  static constexpr bool Contiguous = true, Looked = true;
  const uint8_t *S;
  const uint16_t *Colours;
  void Start(int32_t I) {
    S += I;
    Colours += I;
  }
  uint8_t Next() {
    ++Colours;
    return *S++;
  }
};
// Through a column table: S[C[i]], the columns ascending.
struct ColumnSamples {
  static constexpr bool Contiguous = false, Looked = false;
  const uint8_t *S;
  const int32_t *C;
  void Start(int32_t I) { C += I; }
  uint8_t Next() { return S[*C++]; }
};
// Rotated: at the 16.16 positions U + i x DU, V + i x DV, all inside the
// sheet, whose row starts are in Rows.
struct TurnedSamples {
  static constexpr bool Contiguous = false, Looked = false;
  const uint8_t *const *Rows;
  uint32_t U, V, DU, DV;
  void Start(int32_t I) {
    U += uint32_t(I) * DU;
    V += uint32_t(I) * DV;
  }
  uint8_t Next() {
    const uint8_t S = Rows[V >> 16][U >> 16];
    U += DU;
    V += DV;
    return S;
  }
};

template <bool Keyed, bool Blended> inline void WritePixel(uint16_t &D, uint8_t S, const Pen &P);

// Lanes of L 16-bit colours and of L 8-bit indices.
template <int L> struct Lanes {
  typedef uint16_t Colours __attribute__((vector_size(2 * L)));
  typedef uint8_t Indices __attribute__((vector_size(L)));
};

inline bool HasZeroByte(uint64_t G) {
  return ((G - 0x0101010101010101ull) & ~G & 0x8080808080808080ull) != 0;
}

// Draws N >= L samples at D, L at a time: each colour is looked up and
// inserted straight into its lane of a vector (one load of the index, one
// of the colour a pixel), which is keyed and blended in registers and
// written with one wide store, rather than written by L narrow stores.
// A row that is not a whole number of groups ends with a group overlapping
// the one before it, drawn over the old pixels saved before that one was
// written, so it writes those pixels again with the same values.
template <bool Keyed, bool Blended, int L, typename Samples>
[[gnu::always_inline]] inline void GatherGroups(uint16_t *__restrict D, int32_t N, const Pen &P, Samples Take) {
  typedef typename Lanes<L>::Colours VC;
  typedef typename Lanes<L>::Indices VI;
  constexpr int Words = L / 8;
  const uint16_t *__restrict Lut = P.Lut;
  const Samples From = Take;
  const VC VW = VC{} + uint16_t(P.W), VIW = VC{} + uint16_t(P.IW);
  VC LastOld;
  std::memcpy(&LastOld, D + N - L, sizeof(VC));
  for (int32_t I = 0;; I += L) {
    const bool Last = I + L > N;
    if (Last) {
      if (I == N)
        break;
      I = N - L;
      Take = From;
      Take.Start(I);
    }
    // Indices side by side in memory are read eight at once: a group of
    // only index 0 is skipped, and one without index 0 drawn unkeyed.
    bool Mixed = Keyed;
    if constexpr (Keyed && Samples::Contiguous) {
      uint64_t G[Words];
      std::memcpy(G, Take.S, sizeof(G));
      uint64_t Any = 0;
      Mixed = false;
      for (int W = 0; W < Words; ++W) {
        Any |= G[W];
        Mixed |= HasZeroByte(G[W]);
      }
      if (Any == 0) {
        Take.Start(L);
        if (Last)
          break;
        continue;
      }
    }
    // Other indices are packed into 64-bit words on the way (two plain
    // operations a lane); the key's lanes are widened from the bytes at
    // once.
    VC C = VC{};
    uint64_t Indices[Words] = {};
    if constexpr (Samples::Looked) {
      std::memcpy(&C, Take.Colours, sizeof(VC));
      Take.Start(L);
    } else {
#pragma GCC unroll 16
      for (int K = 0; K < L; ++K) {
        const uint8_t S = Take.Next();
        C[K] = Lut[S];
        if constexpr (Keyed && !Samples::Contiguous)
          Indices[K / 8] |= uint64_t(S) << (8 * (K % 8));
      }
    }
    VC Old = LastOld;
    if ((Keyed || Blended) && !Last)
      std::memcpy(&Old, D + I, sizeof(VC));
    VC Out;
    if (Mixed) {
      VI Bytes;
      if constexpr (Samples::Contiguous)
        std::memcpy(&Bytes, Take.S - L, L);
      else
        std::memcpy(&Bytes, Indices, L);
      Out = Compose<Keyed, Blended>(C, __builtin_convertvector(Bytes, VC), Old, VW, VIW);
    } else {
      Out = Compose<false, Blended>(C, VC{}, Old, VW, VIW);
    }
    std::memcpy(D + I, &Out, sizeof(VC));
    if (Last)
      break;
  }
}

// Sixteen lanes with 256-bit instructions, for processors that have them.
template <bool Keyed, bool Blended, typename Samples>
[[gnu::noinline]] __attribute__((target("avx2"))) void GatherGroupsWide(uint16_t *__restrict D, int32_t N,
                                                                         const Pen &P, Samples Take) {
  GatherGroups<Keyed, Blended, 16>(D, N, P, Take);
}

// The widest rows drawn, in bits: what the processor has (asked once),
// unless tests hold the rows narrower to check those too.
int32_t RowBitsLimit = 512;
int32_t RowBits() {
  static const int32_t Has = widerows::Available() ? 512 : __builtin_cpu_supports("avx2") ? 256 : 128;
  return std::min(Has, RowBitsLimit);
}
bool WideRows() {
  return RowBits() >= 256;
}
bool WidestRows() {
  return RowBits() >= 512;
}

// Draws N samples at D: eight lanes at a time (sixteen when blending,
// where the wider blend pays for building the wider vectors), or pixel by
// pixel when fewer than eight.
template <bool Keyed, bool Blended, typename Samples>
inline void GatherRow(uint16_t *__restrict D, int32_t N, const Pen &P, Samples Take) {
  if (Blended && N >= 16 && WideRows()) {
    GatherGroupsWide<Keyed, Blended>(D, N, P, Take);
  } else if (N >= 8) {
    GatherGroups<Keyed, Blended, 8>(D, N, P, Take);
  } else {
    for (int32_t I = 0; I < N; ++I)
      WritePixel<Keyed, Blended>(D[I], Take.Next(), P);
  }
}

// Writes N pixels whose source indices are Idx.
template <bool Keyed, bool Blended>
inline void WriteRow(uint16_t *__restrict D, const uint8_t *__restrict Idx, int32_t N, const Pen &P) {
  GatherRow<Keyed, Blended>(D, N, P, StraightSamples{Idx});
}

template <bool Keyed, bool Blended> inline void WritePixel(uint16_t &D, uint8_t S, const Pen &P) {
  if (Keyed && S == 0)
    return;
  if constexpr (Blended)
    D = Blend(P.Lut[S], D, P.W, P.IW);
  else
    D = P.Lut[S];
}

// Where the nonzero indices of the N bytes at S begin and end: false when
// there are none. Eight bytes are tested at a time.
inline bool InkSpan(const uint8_t *S, int32_t N, int32_t &First, int32_t &End) {
  int32_t I = 0;
  for (;; I += 8) {
    if (I + 8 > N) {
      while (I < N && S[I] == 0)
        ++I;
      if (I == N)
        return false;
      break;
    }
    uint64_t G;
    std::memcpy(&G, S + I, 8);
    if (G) {
      I += __builtin_ctzll(G) >> 3;
      break;
    }
  }
  First = I;
  int32_t J = N;
  for (;; J -= 8) {
    if (J - 8 < First) {
      while (S[J - 1] == 0)
        --J;
      break;
    }
    uint64_t G;
    std::memcpy(&G, S + J - 8, 8);
    if (G) {
      J -= __builtin_clzll(G) >> 3;
      break;
    }
  }
  End = J;
  return true;
}

// The indices i of 0 .. Count - 1 at which (P + i x D) mod 2^32 lies in
// Lo .. Hi - 1, as A .. B - 1, when the row moves less than 2^30 and the
// interval spans at most 2^31 (so they form one run). Worked out in floating
// point: either end may be one off, and callers correct it by testing.
inline void EstimateRun(uint32_t P, int32_t D, double InvD, int64_t Lo, int64_t Hi, int64_t Count, int64_t &A,
                        int64_t &B) {
  constexpr int64_t Turn = int64_t(1) << 32;
  const int64_t S = P, E = S + (Count - 1) * int64_t(D);
  // The one repetition of the interval the row can reach.
  if (std::min(S, E) < Hi - Turn) {
    Lo -= Turn;
    Hi -= Turn;
  } else if (std::max(S, E) >= Lo + Turn) {
    Lo += Turn;
    Hi += Turn;
  }
  if (D == 0) {
    A = 0;
    B = Lo <= S && S < Hi ? Count : 0;
    return;
  }
  const double QLo = double(Lo - S) * InvD, QHi = double(Hi - S) * InvD;
  // Conversions truncate toward zero; the quotients stay within 2^34.
  const auto Ceil = [](double Q) {
    const int64_t T = static_cast<int64_t>(Q);
    return T + (double(T) < Q);
  };
  const auto Floor = [](double Q) {
    const int64_t T = static_cast<int64_t>(Q);
    return T - (double(T) > Q);
  };
  if (D > 0) {
    A = Ceil(QLo);
    B = Ceil(QHi);
  } else {
    A = Floor(QHi) + 1;
    B = Floor(QLo) + 1;
  }
}

// Num x Q div Den for Q = From, From + 1, ... (Num and From at least 0,
// Den above 0), as a quotient and a remainder stepped exactly.
struct FloorSteps {
  int64_t Q = 0, R = 0, StepQ = 0, StepR = 0, Den = 1;
  FloorSteps(int64_t Num, int64_t From, int64_t ADen) : Den(ADen > 0 ? ADen : 1) {
    const __int128 P = static_cast<__int128>(Num) * From;
    Q = static_cast<int64_t>(P / Den);
    R = static_cast<int64_t>(P % Den);
    StepQ = Num / Den;
    StepR = Num % Den;
  }
  void Next() {
    Q += StepQ;
    R += StepR;
    if (R >= Den) {
      R -= Den;
      ++Q;
    }
  }
};

// N pixels of the colour V, eight at a time (a plain loop of 16-bit stores
// is not turned into wide ones at the project's optimisation level).
inline void FillRun(uint16_t *D, int32_t N, uint16_t V) {
  const V16 Group = V16{} + V;
  int32_t I = 0;
  for (; I + 8 <= N; I += 8)
    std::memcpy(D + I, &Group, 16);
  for (; I < N; ++I)
    D[I] = V;
}

// Takes the board's brightness over into the sheet and says how to write it.
Pen Prepare(const TNimbraBoard &Board, TNimbraSheet &Sheet) {
  if (Sheet.Brightness != Board.Brightness) {
    Sheet.Brightness = Board.Brightness;
    Sheet.UpdateLut();
  }
  // An opacity below 0 is taken as 0, so the weights stay within 0..257.
  const uint32_t O = static_cast<uint32_t>(std::clamp(Sheet.Opacity, 0, 255));
  return Pen{Sheet.Lut.data(), O + 1, 256 - O};
}

// Calls F.template operator()<Keyed, Blended>() for the sheet's mode.
template <typename F> void Dispatch(const TNimbraSheet &Sheet, F &&Fn) {
  const bool Blended = Sheet.Opacity < 255;
  if (Sheet.Transparent) {
    if (Blended)
      Fn.template operator()<true, true>();
    else
      Fn.template operator()<true, false>();
  } else {
    if (Blended)
      Fn.template operator()<false, true>();
    else
      Fn.template operator()<false, false>();
  }
}

// Where the samples of each board row Y of a turned draw start: the row's
// 16.16 positions, worked out in floating point and truncated (without the
// clamp when Plain, where the draw's first and last rows show it is not
// needed). Every row path takes them from here, so all start alike.
struct TTurnStart {
  double Lx, C, S, Z;
  int64_t CY;
  int32_t HalfWidth, HalfHeight, SourceLeft, SourceTop;
  bool Plain = false;
  double ExactU(int64_t Y) const { return ((Lx * C + double(Y - CY) * S) / Z + HalfWidth + SourceLeft) * 65536; }
  double ExactV(int64_t Y) const { return ((-Lx * S + double(Y - CY) * C) / Z + HalfHeight + SourceTop) * 65536; }
  uint32_t U(int64_t Y) const { return Truncated(ExactU(Y)); }
  uint32_t V(int64_t Y) const { return Truncated(ExactV(Y)); }
  uint32_t Truncated(double E) const { return static_cast<uint32_t>(Plain ? static_cast<int64_t>(E) : Trunc64(E)); }
};

// Whether sample I of a turned row starting at U, V lies inside the source:
// one unsigned compare per axis tests both ends of the span.
inline bool InsideSource(const widerows::TTurnedSource &Src, uint32_t U, uint32_t V, int64_t I) {
  const uint32_t Ui = U + uint32_t(I) * Src.DU, Vi = V + uint32_t(I) * Src.DV;
  return (Ui >> 16) - Src.UL < Src.UW && (Vi >> 16) - Src.VT < Src.VH;
}

// Rows gathered for a 512-bit row function and handed to it, Hand(Runs,
// Count), each time the batch fills and once more at Finish.
template <typename Run> struct TRowBatch {
  Run Runs[widerows::BatchRows];
  int32_t Count = 0;
  template <typename F> void Add(const Run &R, F &&Hand) {
    Runs[Count++] = R;
    if (Count == widerows::BatchRows)
      Finish(Hand);
  }
  template <typename F> void Finish(F &&Hand) {
    if (Count > 0)
      Hand(Runs, Count);
    Count = 0;
  }
};

// What the rows of a turned draw need when their runs go to the 512-bit
// rows, held by value so that the loop over the rows keeps it at hand.
struct TTurnedRows {
  TTurnStart Start;
  widerows::TTurnedSource Source;
  int32_t SDU, SDV;
  double InvDU, InvDV;
  int64_t ULo, UHi, VLo, VHi, Count;
  widerows::TRowPen Pen;
  // The board pixel of row 0 at the draw's left edge, and the board's pitch.
  uint16_t *Origin;
  int32_t BoardPitch;
};

// Board rows From .. To - 1 of a turned draw whose samples form one run a
// row: the run's estimated ends, widened by one, go to the 512-bit rows in
// batches, whose lanes test each sample, so only a run reaching past them
// is followed outwards here.
template <bool K, bool B> void DrawTurnedRowsWide(const TTurnedRows R, int64_t From, int64_t To) {
  TRowBatch<widerows::TTurnedRun> Batch;
  const auto Hand = [&](const widerows::TTurnedRun *Runs, int32_t N) {
    widerows::TurnedRows<K, B>(Runs, N, R.Pen, R.Source);
  };
  for (int64_t Y = From; Y < To; ++Y) {
    const uint32_t U = R.Start.U(Y), V = R.Start.V(Y);
    const auto Inside = [&](int64_t I) { return InsideSource(R.Source, U, V, I); };
    int64_t UA, UB, VA, VB;
    EstimateRun(U, R.SDU, R.InvDU, R.ULo, R.UHi, R.Count, UA, UB);
    EstimateRun(V, R.SDV, R.InvDV, R.VLo, R.VHi, R.Count, VA, VB);
    int64_t Lo = std::max<int64_t>(std::max(UA, VA) - 1, 0);
    int64_t Hi = std::min<int64_t>(std::min(UB, VB) + 1, R.Count);
    if (Lo >= Hi)
      continue;
    if (Inside(Lo))
      while (Lo > 0 && Inside(Lo - 1))
        --Lo;
    if (Inside(Hi - 1))
      while (Hi < R.Count && Inside(Hi))
        ++Hi;
    Batch.Add({R.Origin + Y * R.BoardPitch + Lo, int32_t(Hi - Lo), U + uint32_t(Lo) * R.Source.DU,
               V + uint32_t(Lo) * R.Source.DV},
              Hand);
  }
  Batch.Finish(Hand);
}

// Clips one axis of a stretched copy: the source span against its limit
// (moving and shrinking the destination in proportion), then the
// destination span against its limit (moving and shrinking the source).
void ClipStretchAxis(int64_t &SPos, int64_t &SLen, int64_t &DPos, int64_t &DLen, int64_t SLimit,
                     int64_t DLimit) {
  if (SPos < 0) {
    const int64_t N = SLen + SPos, ND = MulDiv(DLen, N, SLen);
    DPos += DLen - ND;
    DLen = ND;
    SLen = N;
    SPos = 0;
  }
  if (SPos + SLen > SLimit) {
    const int64_t N = SLimit - SPos;
    DLen = MulDiv(DLen, N, SLen);
    SLen = N;
  }
  if (DPos < 0) {
    const int64_t N = DLen + DPos, NS = MulDiv(SLen, N, DLen);
    SPos += SLen - NS;
    SLen = NS;
    DLen = N;
    DPos = 0;
  }
  if (DPos + DLen > DLimit) {
    const int64_t N = DLimit - DPos;
    SLen = std::max<int64_t>(1, MulDiv(SLen, N, DLen));
    DLen = N;
  }
}

} // namespace

void LimitRowWidth(int32_t Bits) {
  RowBitsLimit = Bits;
}

int32_t RowWidth() {
  return RowBits();
}

void TNimbraBoard::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth != FWidth || AHeight != FHeight) {
    FWidth = std::max(0, AWidth);
    FHeight = std::max(0, AHeight);
    Pixels.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
  }
  Clear();
}

void TNimbraBoard::Clear() {
  if (!Pixels.empty())
    std::memset(Pixels.data(), 0, Pixels.size() * sizeof(uint16_t));
}

void TNimbraBoard::StretchTo(Host &Target, const HostRect &Dest) const {
  Target.Present(Pixels.data(), FWidth, FHeight, FWidth, Dest);
}

void TNimbraBoard::FillRect(const TRect &R, TColor Color) {
  int32_t Ch[3] = {int32_t(Color & 255), int32_t((Color >> 8) & 255), int32_t((Color >> 16) & 255)};
  // The brightness is held within 0..200 so that no channel leaves its byte.
  const int32_t P = std::clamp(Brightness, 0, 200);
  for (int32_t &C : Ch) {
    if (P < 100)
      C = C * P / 100;
    else if (P > 100)
      C = C + (P - 100) * (255 - C) / 100;
  }
  const uint16_t V = static_cast<uint16_t>(((Ch[0] >> 3) << 11) | ((Ch[1] >> 2) << 5) | (Ch[2] >> 3));
  int32_t X = R.Left, Y = R.Top, W = R.Width(), H = R.Height();
  ClipRectToSize(X, Y, W, H, FWidth, FHeight);
  if (W <= 0 || H <= 0)
    return;
  for (int32_t I = 0; I < H; ++I)
    FillRun(ScanLine(Y + I) + X, W, V);
}

void TNimbraBoard::CopyBoard(int32_t X, int32_t Y, const TNimbraBoard &Source, const TRect &SourceRect) {
  int32_t Sx = SourceRect.Left, Sy = SourceRect.Top, W = SourceRect.Width(), H = SourceRect.Height();
  if (!ClipBlit(Sx, Sy, W, H, X, Y, Source.FWidth, Source.FHeight, FWidth, FHeight))
    return;
  // Rows are moved in the order that keeps an overlapping copy within one
  // board intact.
  const bool Down = &Source == this && Y > Sy;
  for (int32_t K = 0; K < H; ++K) {
    const int32_t I = Down ? H - 1 - K : K;
    std::memmove(ScanLine(Y + I) + X, Source.ScanLine(Sy + I) + Sx, size_t(W) * 2);
  }
}

void TNimbraBoard::Draw(int32_t X, int32_t Y, TNimbraSheet &Sheet, const TRect &SourceRect) {
  int32_t Sx = SourceRect.Left, Sy = SourceRect.Top, W = SourceRect.Width(), H = SourceRect.Height();
  if (!ClipBlit(Sx, Sy, W, H, X, Y, Sheet.Width(), Sheet.Height(), FWidth, FHeight))
    return;
  const Pen P = Prepare(*this, Sheet);
  Dispatch(Sheet, [&]<bool K, bool B>() {
    for (int32_t I = 0; I < H; ++I)
      WriteRow<K, B>(ScanLine(Y + I) + X, std::as_const(Sheet).ScanLine(Sy + I) + Sx, W, P);
  });
}

void TNimbraBoard::DrawTiled(int32_t X, int32_t Y, int32_t Columns, int32_t Rows, TNimbraSheet &Sheet,
                             const TRect &SourceRect) {
  const int64_t Sx = SourceRect.Left, Sy = SourceRect.Top, W = SourceRect.Width(), H = SourceRect.Height();
  if (Columns <= 0 || Rows <= 0 || W <= 0 || H <= 0)
    return;
  // Only the copies that reach the board, in exact arithmetic.
  const auto Span = [](int64_t Pos, int64_t Step, int64_t Count, int64_t Limit, int64_t &First, int64_t &Last) {
    First = Pos >= 0 ? 0 : -Pos / Step;
    Last = std::min<int64_t>(Count, Limit - Pos <= 0 ? 0 : (Limit - Pos + Step - 1) / Step);
  };
  int64_t C0, C1, R0, R1;
  Span(X, W, Columns, FWidth, C0, C1);
  Span(Y, H, Rows, FHeight, R0, R1);
  if (C0 >= C1 || R0 >= R1)
    return;
  if (Sx < 0 || Sy < 0 || Sx + W > Sheet.Width() || Sy + H > Sheet.Height()) {
    // A source reaching outside the sheet leaves gaps between the copies:
    // each copy is drawn on its own.
    for (int64_t R = R0; R < R1; ++R)
      for (int64_t C = C0; C < C1; ++C)
        Draw(static_cast<int32_t>(X + C * W), static_cast<int32_t>(Y + R * H), Sheet, SourceRect);
    return;
  }
  const int64_t X0 = std::max<int64_t>(0, X), X1 = std::min<int64_t>(FWidth, X + int64_t{Columns} * W);
  const int64_t Y0 = std::max<int64_t>(0, Y), Y1 = std::min<int64_t>(FHeight, Y + int64_t{Rows} * H);
  const Pen P = Prepare(*this, Sheet);
  Dispatch(Sheet, [&]<bool K, bool B>() {
    // Each source row is laid out across a stretch of the board once, with
    // its colours, then written to every board row it covers.
    constexpr int32_t Chunk = 512;
    uint8_t Idx[Chunk];
    uint16_t Colours[Chunk];
    const int64_t Lines = std::min<int64_t>(H, Y1 - Y0);
    for (int64_t Left = X0; Left < X1; Left += Chunk) {
      const int32_t N = static_cast<int32_t>(std::min<int64_t>(Chunk, X1 - Left));
      const int64_t Phase = (Left - X) % W;
      for (int64_t L = 0; L < Lines; ++L) {
        const uint8_t *Src = std::as_const(Sheet).ScanLine(static_cast<int32_t>(Sy + (Y0 + L - Y) % H)) + Sx;
        int64_t Done = 0, From = Phase;
        while (Done < N) {
          const int64_t Part = std::min<int64_t>(W - From, N - Done);
          std::memcpy(Idx + Done, Src + From, size_t(Part));
          Done += Part;
          From = 0;
        }
        GatherRow<false, false>(Colours, N, P, StraightSamples{Idx});
        for (int64_t Row = Y0 + L; Row < Y1; Row += H) {
          uint16_t *D = ScanLine(static_cast<int32_t>(Row)) + Left;
          if constexpr (K || B)
            GatherRow<K, B>(D, N, P, LookedUpSamples{Idx, Colours});
          else
            std::memcpy(D, Colours, size_t(N) * sizeof(uint16_t));
        }
      }
    }
  });
}

void TNimbraBoard::StretchDraw(const TRect &DestRect, TNimbraSheet &Sheet, const TRect &SourceRect) {
  const int64_t SW = SourceRect.Width(), SH = SourceRect.Height();
  const int64_t DW = DestRect.Width(), DH = DestRect.Height();
  if (SW == DW && SH == DH) {
    Draw(DestRect.Left, DestRect.Top, Sheet, SourceRect);
    return;
  }
  // Empty and inverted rectangles draw nothing.
  if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0)
    return;
  int64_t Sx = SourceRect.Left, Sw = SW, Dx = DestRect.Left, Dw = DW;
  int64_t Sy = SourceRect.Top, Sh = SH, Dy = DestRect.Top, Dh = DH;
  ClipStretchAxis(Sx, Sw, Dx, Dw, Sheet.Width(), FWidth);
  ClipStretchAxis(Sy, Sh, Dy, Dh, Sheet.Height(), FHeight);
  // Whatever is left of the destination is drawn, also when less than one
  // source row or column remains visible, so both axes behave alike.
  if (Dw <= 0 || Dh <= 0)
    return;

  // Nearest-neighbour tables over the unclipped rectangles. Samples that
  // would fall outside the sheet (possible only at the ends, from a source
  // rectangle reaching past it) are cut away rather than read.
  int64_t X0 = Dx, X1 = Dx + Dw, Y0 = Dy, Y1 = Dy + Dh;
  auto Col = [&](int64_t X) { return SourceRect.Left + MulDiv(X - DestRect.Left, SW, DW); };
  auto Row = [&](int64_t Y) { return SourceRect.Top + MulDiv(Y - DestRect.Top, SH, DH); };
  while (X0 < X1 && (Col(X0) < 0 || Col(X0) >= Sheet.Width()))
    ++X0;
  while (X0 < X1 && (Col(X1 - 1) < 0 || Col(X1 - 1) >= Sheet.Width()))
    --X1;
  while (Y0 < Y1 && (Row(Y0) < 0 || Row(Y0) >= Sheet.Height()))
    ++Y0;
  while (Y0 < Y1 && (Row(Y1 - 1) < 0 || Row(Y1 - 1) >= Sheet.Height()))
    --Y1;
  if (X0 >= X1 || Y0 >= Y1)
    return;
  const int32_t N = int32_t(X1 - X0);
  FCols.resize(size_t(N));
  for (int32_t I = 0; I < N; ++I)
    FCols[size_t(I)] = int32_t(Col(X0 + I));
  FRowBuf.resize(size_t(N));

  const Pen P = Prepare(*this, Sheet);
  Dispatch(Sheet, [&]<bool K, bool B>() {
    const int32_t *Cols = FCols.data();
    uint8_t *Buf = FRowBuf.data();
    int64_t Last = -1;
    for (int64_t Y = Y0; Y < Y1; ++Y) {
      const int64_t SRow = Row(Y);
      // Rows repeat when enlarging: gather a source row once.
      if (SRow != Last) {
        const uint8_t *S = std::as_const(Sheet).ScanLine(int32_t(SRow));
        for (int32_t I = 0; I < N; ++I) {
          uint8_t V = S[Cols[I]];
          FBW_KEEP_SCALAR(V);
          Buf[I] = V;
        }
        Last = SRow;
      }
      WriteRow<K, B>(ScanLine(int32_t(Y)) + X0, Buf, N, P);
    }
  });
}

void TNimbraBoard::DrawZoom(int32_t CX, int32_t CY, TNimbraSheet &Sheet, const TRect &SourceRect,
                            int32_t HalfWidth, int32_t HalfHeight, double Zoom) {
  const TRect D{To32(RoundEven64(CX - Zoom * HalfWidth)), To32(RoundEven64(CY - Zoom * HalfHeight)),
                To32(RoundEven64(CX + Zoom * HalfWidth)), To32(RoundEven64(CY + Zoom * HalfHeight))};
  if (Zoom == 1.0)
    Draw(D.Left, D.Top, Sheet, SourceRect);
  else
    StretchDraw(D, Sheet, SourceRect);
}

void TNimbraBoard::DrawRotate(int32_t CX, int32_t CY, TNimbraSheet &Sheet, const TRect &SourceRect,
                              int32_t HalfWidth, int32_t HalfHeight, uint8_t Angle, double Zoom) {
  if (!(Zoom > 0))
    return;
  const double S = Sin256(Angle), C = Cos256(Angle), Z = Zoom;
  const double W = SourceRect.Width(), H = SourceRect.Height();
  const int64_t X0 = Trunc64(CX - Z * (HalfWidth * C - HalfHeight * S));
  const int64_t Y0 = Trunc64(CY - Z * (HalfWidth * S + HalfHeight * C));
  const int64_t X1 = Trunc64(Z * W * C + double(X0)), Y1 = Trunc64(Z * W * S + double(Y0));
  const int64_t X2 = Trunc64(double(X0) - Z * H * S), Y2 = Trunc64(Z * H * C + double(Y0));
  const int64_t X3 = Trunc64(Z * W * C + double(X2)), Y3 = Trunc64(Z * W * S + double(Y2));
  const int64_t Left = std::max<int64_t>(std::min({X0, X1, X2, X3}), 0);
  const int64_t Top = std::max<int64_t>(std::min({Y0, Y1, Y2, Y3}), 0);
  const int64_t Right = std::min<int64_t>(std::max({X0, X1, X2, X3}), FWidth);
  const int64_t Bottom = std::min<int64_t>(std::max({Y0, Y1, Y2, Y3}), FHeight);
  if (Bottom <= Top)
    return;
  // The sheet takes the board's brightness once the bounds hold rows, also
  // when no column of them lies on the board.
  const Pen P = Prepare(*this, Sheet);
  if (Right <= Left)
    return;

  // Deliberately sampled at pixel corners with truncated 16.16 steps, as the
  // picture effects have always been drawn (exact quarter turns lose an edge).
  // Positions and steps keep their low 32 bits, as unsigned numbers.
  const uint32_t DU = static_cast<uint32_t>(Trunc64(C * 65536 / Z));
  const uint32_t DV = static_cast<uint32_t>(Trunc64(-S * 65536 / Z));
  // Samples are taken only inside the source rectangle and the sheet.
  const int32_t SL = std::max(SourceRect.Left, 0), ST = std::max(SourceRect.Top, 0);
  const int32_t SR = std::min(SourceRect.Right, Sheet.Width()),
                SB = std::min(SourceRect.Bottom, Sheet.Height());
  if (SR <= SL || SB <= ST)
    return;
  // A keyed sheet draws nothing from rows of only index 0 (such as the
  // cleared half of a picture split in two): samples are taken only between
  // the first and the last row holding other indices.
  int32_t InkTop = ST, InkBottom = SB;
  if (Sheet.Transparent) {
    std::as_const(Sheet).InkRows(TRect{SL, ST, SR, SB}, InkTop, InkBottom);
    if (InkTop == InkBottom)
      return;
  }
  const uint32_t UL = uint32_t(SL), UW = uint32_t(SR - SL), VT = uint32_t(InkTop),
                 VH = uint32_t(InkBottom - InkTop);

  const uint8_t *Pix = std::as_const(Sheet).PixelData();
  const ptrdiff_t Pitch = Sheet.Width();
  // When a row's positions move less than a quarter of the 32-bit range and
  // the spans are at most half of it, the samples inside the source form one
  // run: its ends are worked out, checked by testing, and its inside is
  // taken without tests.
  const int64_t Count = Right - Left;
  const auto Abs = [](uint32_t D) { return D >= 0x80000000u ? uint64_t(0x100000000ull - D) : uint64_t(D); };
  const bool OneRun = Abs(DU) * uint64_t(Count) < (1ull << 30) && Abs(DV) * uint64_t(Count) < (1ull << 30) &&
                      UW <= 32768 && VH <= 32768;
  // The sample positions inside the source, as intervals of 16.16 positions
  // (a column or row at 65536 or beyond is never reached).
  const int64_t ULo = int64_t(UL) << 16, UHi = std::min<int64_t>(int64_t(UL) + UW, 65536) << 16;
  const int64_t VLo = int64_t(VT) << 16, VHi = std::min<int64_t>(int64_t(VT) + VH, 65536) << 16;
  if (ULo >= UHi || VLo >= VHi)
    return;
  const widerows::TTurnedSource Source{Pix, uint32_t(Pitch), DU, DV, UL, UW, VT, VH};
  const int32_t SDU = static_cast<int32_t>(DU), SDV = static_cast<int32_t>(DV);
  const double InvDU = SDU ? 1.0 / SDU : 0, InvDV = SDV ? 1.0 / SDV : 0;
  TTurnStart Start{double(Left - CX), C, S, Z, CY, HalfWidth, HalfHeight, SourceRect.Left, SourceRect.Top};
  // The row starts change linearly from row to row: when both ends lie well
  // within 64 bits, so do all, and they are truncated without the clamp.
  const auto Small = [](double E) { return std::fabs(E) < 0x1p58; };
  Start.Plain = Small(Start.ExactU(Top)) && Small(Start.ExactU(Bottom - 1)) && Small(Start.ExactV(Top)) &&
                Small(Start.ExactV(Bottom - 1));
  // Keyed, only rows that can reach the inked rows are visited: those the
  // inked rectangle covers once turned and scaled back onto the board,
  // widened by far more than the truncated 16.16 steps can drift over a row
  // (under (Count + 2) / 65536 source pixels).
  int64_t RowFrom = Top, RowTo = Bottom;
  if (Sheet.Transparent && OneRun) {
    const double A0 = double(UL) - HalfWidth - SourceRect.Left, A1 = A0 + double(UW);
    const double B0 = double(VT) - HalfHeight - SourceRect.Top, B1 = B0 + double(VH);
    const double Ys[4] = {S * A0 + C * B0, S * A1 + C * B0, S * A0 + C * B1, S * A1 + C * B1};
    const double Margin = 2 + Z * 2 * double(Count + 2) / 65536;
    const double Lo = std::floor(CY + Z * std::min({Ys[0], Ys[1], Ys[2], Ys[3]}) - Margin);
    const double Hi = std::ceil(CY + Z * std::max({Ys[0], Ys[1], Ys[2], Ys[3]}) + Margin) + 1;
    if (std::isfinite(Lo) && std::isfinite(Hi)) {
      RowFrom = int64_t(std::clamp(Lo, double(Top), double(Bottom)));
      RowTo = int64_t(std::clamp(Hi, double(Top), double(Bottom)));
    }
  }
  // Whole runs go to the 512-bit rows where the processor has them and the
  // sheet's offsets fit their 32-bit lanes.
  const bool Wide = OneRun && WidestRows() &&
                    int64_t(Sheet.Width()) * Sheet.Height() < (int64_t(1) << 31) - int64_t(TNimbraSheet::TailBytes);
  if (Wide) {
    const TTurnedRows R{Start, Source, SDU, SDV, InvDU, InvDV, ULo, UHi, VLo, VHi, Count,
                        widerows::TRowPen{P.Lut, P.W, P.IW}, ScanLine(0) + Left, FWidth};
    Dispatch(Sheet, [&]<bool K, bool B>() { DrawTurnedRowsWide<K, B>(R, RowFrom, RowTo); });
    return;
  }
  // Row starts, so that a sample costs no multiply. Only rows a run can
  // reach are looked up; the table is kept between calls.
  FSheetRows.resize(size_t(Sheet.Height()));
  for (int32_t R = InkTop; R < InkBottom; ++R)
    FSheetRows[size_t(R)] = std::as_const(Sheet).ScanLine(R);
  const uint8_t *const *Rows = FSheetRows.data();
  Dispatch(Sheet, [&]<bool K, bool B>() {
    for (int64_t Y = RowFrom; Y < RowTo; ++Y) {
      const uint32_t U = Start.U(Y), V = Start.V(Y);
      uint16_t *D = ScanLine(int32_t(Y)) + Left;
      const auto Inside = [&](int64_t I) { return InsideSource(Source, U, V, I); };
      if (OneRun) {
        int64_t UA, UB, VA, VB;
        EstimateRun(U, SDU, InvDU, ULo, UHi, Count, UA, UB);
        EstimateRun(V, SDV, InvDV, VLo, VHi, Count, VA, VB);
        // The estimate is within one of the run's ends: widen it by one and
        // test inwards, then outwards in case it was short.
        const int64_t Lo = std::max<int64_t>(std::max(UA, VA) - 1, 0);
        const int64_t Hi = std::min<int64_t>(std::min(UB, VB) + 1, Count);
        int64_t First = Lo;
        while (First < Hi && !Inside(First))
          ++First;
        if (First >= Hi)
          continue;
        int64_t Last = Hi - 1;
        while (!Inside(Last))
          --Last;
        while (First > 0 && Inside(First - 1))
          --First;
        while (Last + 1 < Count && Inside(Last + 1))
          ++Last;
        const int32_t N = int32_t(Last - First + 1);
        uint32_t Ui = U + uint32_t(First) * DU, Vi = V + uint32_t(First) * DV;
        GatherRow<K, B>(D + First, N, P, TurnedSamples{Rows, Ui, Vi, DU, DV});
        continue;
      }
      for (int64_t I = 0; I < Count; ++I) {
        if (Inside(I)) {
          const uint32_t Ui = U + uint32_t(I) * DU, Vi = V + uint32_t(I) * DV;
          WritePixel<K, B>(D[I], Pix[ptrdiff_t(Vi >> 16) * Pitch + (Ui >> 16)], P);
        }
      }
    }
  });
}

void TNimbraBoard::DrawWave(int32_t CX, int32_t CY, TNimbraSheet &Sheet, const TRect &SourceRect,
                            int32_t HalfWidth, int32_t HalfHeight, int32_t Amplitude, int32_t Period,
                            uint8_t Phase, double Zoom) {
  const double Z = Zoom;
  const int64_t SW = SourceRect.Width(), SH = SourceRect.Height();
  const int64_t Left = CX - Trunc64(HalfWidth * Z), Right = CX + Trunc64(HalfWidth * Z);
  const int64_t Top = CY - Trunc64(Z * HalfHeight), Bottom = CY + Trunc64(Z * HalfHeight);
  const int64_t Cols = Trunc64(Z * double(SW));
  const int64_t RowCount = Trunc64(Z * double(SH));

  int64_t STop = SourceRect.Top, SLen = SH, DTop = Top, DLen = RowCount;
  if (SLen <= 0 || DLen <= 0)
    return;
  ClipStretchAxis(STop, SLen, DTop, DLen, Sheet.Height(), FHeight);
  if (SLen <= 0 || DLen <= 0 || Left >= Right || Top >= Bottom || Period <= 0)
    return;
  // The sheet takes the board's brightness once rows are to be drawn, also
  // when none of their columns is.
  const Pen P = Prepare(*this, Sheet);
  if (SW <= 0 || Cols <= 0)
    return;

  // Columns i whose source column lies inside both the source width and
  // the sheet: the table min(SW - 1, SW * i div (Right - Left)) grows with
  // i, so they form one span.
  const int64_t Span = Right - Left;
  const int64_t CLo = std::max<int64_t>(0, -int64_t(SourceRect.Left));
  const int64_t CHi = std::min<int64_t>(SW - 1, int64_t(Sheet.Width()) - 1 - SourceRect.Left);
  if (CHi < CLo)
    return;
  auto CeilDiv = [](__int128 A, int64_t B) { return static_cast<int64_t>((A + B - 1) / B); };
  const int64_t ILo = std::max<int64_t>(0, CeilDiv(static_cast<__int128>(CLo) * Span, SW));
  const int64_t IHi =
      CHi >= SW - 1 ? Cols : std::min<int64_t>(Cols, CeilDiv(static_cast<__int128>(CHi + 1) * Span, SW));

  const double AZ = double(Amplitude) * Z;
  FRowBuf.resize(size_t(std::max(FWidth, 1)));
  // The column table, once per call, over every column any row can show
  // (rows differ only by their offset, at most |Amplitude x Zoom|); sheet
  // columns are stored whole. An amplitude so large that the table would
  // outgrow a few board widths walks the columns row by row instead.
  const int64_t Swing = std::min<int64_t>(std::abs(Trunc64(AZ)) + 1, int64_t(1) << 40);
  const int64_t TA = std::max({int64_t(0), ILo, -Left - Swing});
  const int64_t TB = std::min({Cols, IHi, int64_t(FWidth) - Left + Swing});
  const int64_t StepQ = SW / Span, StepR = SW % Span;
  // Column i of the table: min(SW - 1, SW x i div Span), walked exactly.
  const auto Walk = [&](int64_t From, int64_t Count, auto &&Put) {
    const __int128 Start = static_cast<__int128>(SW) * From;
    int64_t Col = static_cast<int64_t>(Start / Span), Rem = static_cast<int64_t>(Start % Span);
    for (int64_t I = 0; I < Count; ++I) {
      Put(I, SourceRect.Left + std::min(SW - 1, Col));
      Col += StepQ;
      Rem += StepR;
      if (Rem >= Span) {
        Rem -= Span;
        ++Col;
      }
    }
  };
  const bool Table = TB > TA && TB - TA <= 4 * int64_t(FWidth) + 64;
  // Keyed, where the table starts at or passes each sheet column from its
  // first to one past its last, so that a row's inked span is found without
  // searching: the first entry not below column c is FCols[FFirstAt[c - First]].
  int32_t FirstCol = 0;
  if (Table) {
    FCols.resize(size_t(TB - TA));
    Walk(TA, TB - TA, [&](int64_t I, int64_t C) { FCols[size_t(I)] = int32_t(C); });
    if (Sheet.Transparent) {
      FirstCol = FCols.front();
      FFirstAt.resize(size_t(FCols.back() - FirstCol + 2));
      // Each entry starts every column from the one after the previous
      // entry's up to its own.
      int32_t Next = 0;
      for (size_t At = 0; At < FCols.size(); ++At)
        for (; Next <= FCols[At] - FirstCol; ++Next)
          FFirstAt[size_t(Next)] = int32_t(At);
      FFirstAt.back() = int32_t(FCols.size());
    }
  }
  // The first table entry of From .. To - 1 not below column X.
  const auto FirstNotBelow = [&](int64_t X, int64_t From, int64_t To) {
    const int64_t I = X - FirstCol;
    const int64_t At = I < 0 ? 0 : I >= int64_t(FFirstAt.size()) ? int64_t(FCols.size()) : FFirstAt[size_t(I)];
    return std::clamp(At, From, To);
  };
  // A keyed sheet draws nothing where its row holds index 0: each row is
  // drawn only between its first and last other index (rows repeat when
  // enlarging, so the ends are found once per sheet row).
  const int64_t InkFrom = SourceRect.Left + CLo;
  const int32_t InkCount = int32_t(CHi - CLo + 1);
  Dispatch(Sheet, [&]<bool K, bool B>() {
    // Column-table rows go to the 512-bit rows in batches where the
    // processor has them.
    const bool Wide = WidestRows();
    TRowBatch<widerows::TColumnRun> Batch;
    const auto Hand = [&](const widerows::TColumnRun *Runs, int32_t N) {
      widerows::ColumnRows<K, B>(Runs, N, widerows::TRowPen{P.Lut, P.W, P.IW});
    };
    uint8_t *Buf = FRowBuf.data();
    int64_t InkRow = -1;
    int32_t InkFirst = 0, InkEnd = 0;
    bool RowInk = true;
    // The source row of board row Q, from the quotient SH x (Q + DTop - Top)
    // div (Bottom - Top).
    const auto RowOf = [&](int64_t Quotient) {
      return STop + std::min<int64_t>(SLen - 1, Quotient + SourceRect.Top - STop);
    };
    const auto SourceRow = [&](int64_t Q) { return RowOf(MulDiv(SH, Q + DTop - Top, Bottom - Top)); };
    // Keyed, only the board rows that show the sheet's inked rows are
    // visited: the source row never falls from one board row to the next.
    int64_t QFrom = 0, QTo = DLen;
    if (K && Table) {
      const int64_t RowLo = std::max<int64_t>(SourceRow(0), 0);
      const int64_t RowHi = std::min<int64_t>(SourceRow(DLen - 1) + 1, Sheet.Height());
      int32_t InkTop = 0, InkBottom = 0;
      if (RowLo < RowHi)
        std::as_const(Sheet).InkRows(
            TRect{int32_t(InkFrom), int32_t(RowLo), int32_t(InkFrom + InkCount), int32_t(RowHi)}, InkTop, InkBottom);
      const int64_t InkLo = InkTop, InkHi = InkBottom;
      // The first board row whose source row is at least R.
      const auto FirstAtOrPast = [&](int64_t R) {
        int64_t Lo = 0, Hi = DLen;
        while (Lo < Hi) {
          const int64_t Mid = Lo + (Hi - Lo) / 2;
          if (SourceRow(Mid) >= R)
            Hi = Mid;
          else
            Lo = Mid + 1;
        }
        return Lo;
      };
      QFrom = FirstAtOrPast(InkLo);
      QTo = InkHi > InkLo ? FirstAtOrPast(InkHi) : QFrom;
    }
    // The quotient of the source row and the wave's step (Q x 256 x SLen div
    // DLen) div Period, which is Q x 256 x SLen div (DLen x Period), are
    // stepped from row to row without dividing, where the last row's values
    // show that no product could reach the ends of the range.
    FloorSteps RowSteps(SH, QFrom + DTop - Top, Bottom - Top), TurnSteps(256 * SLen, QFrom, DLen * int64_t(Period));
    const bool Stepped = MulDiv(SH, DLen - 1 + DTop - Top, Bottom - Top) < (INT64_MAX >> 3) &&
                         DLen < (int64_t(1) << 31) && 256 * SLen < (int64_t(1) << 40);
    const auto Step = [&] {
      if (Stepped) {
        RowSteps.Next();
        TurnSteps.Next();
      }
    };
    for (int64_t Q = QFrom; Q < QTo; ++Q, Step()) {
      const int64_t BoardRow = DTop + Q;
      const int64_t SRow = Stepped ? RowOf(RowSteps.Q) : SourceRow(Q);
      if (SRow < 0 || SRow >= Sheet.Height() || BoardRow < 0 || BoardRow >= FHeight)
        continue;
      const uint8_t *S = std::as_const(Sheet).ScanLine(int32_t(SRow));
      if (K && Table && SRow != InkRow) {
        InkRow = SRow;
        RowInk = InkSpan(S + InkFrom, InkCount, InkFirst, InkEnd);
      }
      if (K && Table && !RowInk)
        continue;
      const uint8_t Index = static_cast<uint8_t>(
          (Phase + (Stepped ? TurnSteps.Q : MulDiv(Q, 256 * SLen, DLen) / Period)) & 255);
      // The sine times the amplitude, then times the zoom, in this order.
      const int64_t Offset =
          std::clamp<int64_t>(Trunc64(Sin256(Index) * double(Amplitude) * Z), -Swing, Swing);
      int64_t I0 = std::max({int64_t(0), -Left - Offset, ILo});
      int64_t I1 = std::min({Cols, int64_t(FWidth) - Left - Offset, IHi});
      if (I0 >= I1)
        continue;
      if (!Table) {
        const int32_t N = int32_t(I1 - I0);
        uint16_t *Dst = ScanLine(int32_t(BoardRow)) + (Left + Offset + I0);
        Walk(I0, N, [&](int64_t I, int64_t C) { Buf[I] = S[C]; });
        WriteRow<K, B>(Dst, Buf, N, P);
        continue;
      }
      if constexpr (K) {
        // The table's columns grow with i: the inked ones form one span.
        const int64_t From = FirstNotBelow(InkFrom + InkFirst, I0 - TA, I1 - TA);
        const int64_t To = FirstNotBelow(InkFrom + InkEnd, From, I1 - TA);
        I0 = TA + From;
        I1 = TA + To;
        if (I0 >= I1)
          continue;
      }
      const int32_t *C = FCols.data() + (I0 - TA);
      const int32_t N = int32_t(I1 - I0);
      uint16_t *D = ScanLine(int32_t(BoardRow)) + (Left + Offset + I0);
      if (Wide)
        Batch.Add({D, N, S, C}, Hand);
      else
        GatherRow<K, B>(D, N, P, ColumnSamples{S, C});
    }
    Batch.Finish(Hand);
  });
}

} // namespace fbw
