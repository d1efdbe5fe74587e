// The 512-bit rows (see the header). A group of thirty-two turned pixels
// costs two gathers of sixteen source bytes (read as 32-bit words, the byte
// in the low eight bits) and one shuffle that packs them into 16-bit lanes;
// a group of column-table pixels one load and a byte permute. Then four
// two-register permutes and three blends look up the colours, and the
// channels are blended in 16-bit lanes; the row's ends, the source's bounds
// and the key become one lane mask for the gathers and the store. A draw's
// rows come in batches, so the table is loaded into registers once a batch.
#include "media/NimbraWideRows.h"

#include <immintrin.h>

#define FBW_WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#define FBW_WIDE_INLINE [[gnu::always_inline]] inline __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

// The registers only ever pass between the inlined parts of one row; the
// compiler's own shift intrinsics start from a deliberately undefined
// register, which it would otherwise report.
#pragma GCC diagnostic ignored "-Wpsabi"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace fbw::widerows {

bool Available() {
  static const bool Has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
  return Has;
}

namespace {

// The colour table in eight registers of 32 entries.
struct TTable {
  __m512i L[8];
};

FBW_WIDE_INLINE TTable LoadTable(const uint16_t *Lut) {
  TTable T;
  for (int K = 0; K < 8; ++K)
    T.L[K] = _mm512_loadu_si512(Lut + 32 * K);
  return T;
}

// The colours of 32 indices (0 to 255, one a 16-bit lane): each permute
// looks up 64 entries by the low six bits, bits 6 and 7 choose among them.
FBW_WIDE_INLINE __m512i LookUp(const TTable &T, __m512i Idx) {
  const __m512i T0 = _mm512_permutex2var_epi16(T.L[0], Idx, T.L[1]);
  const __m512i T1 = _mm512_permutex2var_epi16(T.L[2], Idx, T.L[3]);
  const __m512i T2 = _mm512_permutex2var_epi16(T.L[4], Idx, T.L[5]);
  const __m512i T3 = _mm512_permutex2var_epi16(T.L[6], Idx, T.L[7]);
  const __mmask32 B6 = _mm512_test_epi16_mask(Idx, _mm512_set1_epi16(64));
  const __mmask32 B7 = _mm512_test_epi16_mask(Idx, _mm512_set1_epi16(128));
  const __m512i Low = _mm512_mask_blend_epi16(B6, T0, T1);
  const __m512i High = _mm512_mask_blend_epi16(B6, T2, T3);
  return _mm512_mask_blend_epi16(B7, Low, High);
}

// New colours C over the old pixels Old, each channel weighted W against
// IW and shifted down by 8; every sum stays below 65536.
FBW_WIDE_INLINE __m512i Mix(__m512i C, __m512i Old, __m512i W, __m512i IW) {
  const __m512i Six = _mm512_set1_epi16(63), Five = _mm512_set1_epi16(31);
  const __m512i R = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(C, 11), W),
                                     _mm512_mullo_epi16(_mm512_srli_epi16(Old, 11), IW));
  const __m512i G = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi16(C, 5), Six), W),
                                     _mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi16(Old, 5), Six), IW));
  const __m512i B = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(C, Five), W),
                                     _mm512_mullo_epi16(_mm512_and_si512(Old, Five), IW));
  return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(_mm512_srli_epi16(R, 8), 11),
                                         _mm512_slli_epi16(_mm512_srli_epi16(G, 8), 5)),
                         _mm512_srli_epi16(B, 8));
}

// Draws N pixels at D in groups of 32 through the table T, blended by the
// weights W and IW. Where(I, Lanes) gives the indices of samples I to
// I + 31 in 16-bit lanes and narrows Lanes (which holds only the lanes
// inside the row) to the samples that are to be drawn.
template <bool Keyed, bool Blended, typename F>
FBW_WIDE_INLINE void Row(uint16_t *D, int32_t N, const TTable &T, __m512i W, __m512i IW, F &Where) {
  for (int32_t I = 0; I < N; I += 32) {
    const int32_t Left = N - I;
    __mmask32 Draw = Left >= 32 ? 0xFFFFFFFFu : (1u << Left) - 1;
    const __m512i Idx = Where(I, Draw);
    if constexpr (Keyed)
      Draw &= _mm512_test_epi16_mask(Idx, Idx);
    if (!Draw)
      continue;
    __m512i C = LookUp(T, Idx);
    if constexpr (Blended)
      C = Mix(C, _mm512_maskz_loadu_epi16(Draw, D + I), W, IW);
    _mm512_mask_storeu_epi16(D + I, Draw, C);
  }
}

FBW_WIDE_INLINE __m512i Weight(uint32_t W) {
  return _mm512_set1_epi16(static_cast<short>(W));
}

// The bytes at Base + the 32 offsets of O0 and O1, one a 16-bit lane, read
// as the low bytes of 32-bit words; lanes outside K0 and K1 are not read.
FBW_WIDE_INLINE __m512i Gather(const uint8_t *Base, __m512i O0, __m512i O1, __mmask16 K0, __mmask16 K1) {
  const __m512i G0 = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), K0, O0, Base, 1);
  const __m512i G1 = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), K1, O1, Base, 1);
  // The low 16 bits of each 32-bit lane of the two registers, in order.
  const __m512i Pack = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26,
                                        24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
  return _mm512_and_si512(_mm512_permutex2var_epi16(G0, Pack, G1), _mm512_set1_epi16(0xFF));
}

// The samples of a turned row: sixteen 16.16 positions a register.
struct TTurned {
  const uint8_t *Pix;
  __m512i U, V, StepU, StepV, UL, UW, VT, VH, Pitch;
  // Sixteen samples: their offsets, and the lanes whose samples lie inside.
  FBW_WIDE_INLINE void Half(__mmask16 &K, __m512i &O) {
    const __m512i Col = _mm512_srli_epi32(U, 16), Line = _mm512_srli_epi32(V, 16);
    K &= _mm512_cmplt_epu32_mask(_mm512_sub_epi32(Col, UL), UW);
    K &= _mm512_cmplt_epu32_mask(_mm512_sub_epi32(Line, VT), VH);
    O = _mm512_add_epi32(_mm512_mullo_epi32(Line, Pitch), Col);
    U = _mm512_add_epi32(U, StepU);
    V = _mm512_add_epi32(V, StepV);
  }
  FBW_WIDE_INLINE __m512i operator()(int32_t, __mmask32 &Lanes) {
    __mmask16 K0 = static_cast<__mmask16>(Lanes), K1 = static_cast<__mmask16>(Lanes >> 16);
    __m512i O0, O1;
    Half(K0, O0);
    Half(K1, O1);
    Lanes = static_cast<__mmask32>(K0) | (static_cast<__mmask32>(K1) << 16);
    return Gather(Pix, O0, O1, K0, K1);
  }
};

// The samples of a column-table row, S[C[i]], C ascending. The columns of a
// group that lie within 64 bytes of each other (as those of any row
// stretched to at least half its width do) are picked out of one load of
// those bytes by a byte permute.
struct TColumns {
  const uint8_t *S;
  const int32_t *C;
  FBW_WIDE_INLINE __m512i operator()(int32_t I, __mmask32 &Lanes) {
    const __mmask16 K0 = static_cast<__mmask16>(Lanes), K1 = static_cast<__mmask16>(Lanes >> 16);
    const __m512i O0 = _mm512_maskz_loadu_epi32(K0, C + I), O1 = _mm512_maskz_loadu_epi32(K1, C + I + 16);
    // The table ascends: the group's first and last entries are its ends.
    const int32_t Lo = C[I], Hi = C[I + 31 - __builtin_clz(Lanes)];
    if (Hi - Lo >= 64)
      return Gather(S, O0, O1, K0, K1);
    const __m512i Base = _mm512_set1_epi32(Lo);
    const __m128i R0 = _mm512_cvtepi32_epi8(_mm512_sub_epi32(O0, Base));
    const __m128i R1 = _mm512_cvtepi32_epi8(_mm512_sub_epi32(O1, Base));
    const __m512i Rel = _mm512_castsi256_si512(_mm256_set_m128i(R1, R0));
    const __mmask64 Span = Hi - Lo == 63 ? ~__mmask64(0) : (__mmask64(1) << (Hi - Lo + 1)) - 1;
    const __m512i Window = _mm512_maskz_loadu_epi8(Span, S + Lo);
    return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(_mm512_permutexvar_epi8(Rel, Window)));
  }
};

template <bool Keyed, bool Blended>
[[gnu::noinline]] FBW_WIDE void Turned(const TTurnedRun *Runs, int32_t Count, const TRowPen &P,
                                      const TTurnedSource &S) {
  const TTable T = LoadTable(P.Lut);
  const __m512i W = Weight(P.W), IW = Weight(P.IW);
  const __m512i Iota = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i LaneU = _mm512_mullo_epi32(Iota, _mm512_set1_epi32(int(S.DU)));
  const __m512i LaneV = _mm512_mullo_epi32(Iota, _mm512_set1_epi32(int(S.DV)));
  for (int32_t R = 0; R < Count; ++R) {
    TTurned Where{S.Pix,
                  _mm512_add_epi32(_mm512_set1_epi32(int(Runs[R].U)), LaneU),
                  _mm512_add_epi32(_mm512_set1_epi32(int(Runs[R].V)), LaneV),
                  _mm512_set1_epi32(int(S.DU * 16u)),
                  _mm512_set1_epi32(int(S.DV * 16u)),
                  _mm512_set1_epi32(int(S.UL)),
                  _mm512_set1_epi32(int(S.UW)),
                  _mm512_set1_epi32(int(S.VT)),
                  _mm512_set1_epi32(int(S.VH)),
                  _mm512_set1_epi32(int(S.Pitch))};
    Row<Keyed, Blended>(Runs[R].D, Runs[R].N, T, W, IW, Where);
  }
}

template <bool Keyed, bool Blended>
[[gnu::noinline]] FBW_WIDE void Columns(const TColumnRun *Runs, int32_t Count, const TRowPen &P) {
  const TTable T = LoadTable(P.Lut);
  const __m512i W = Weight(P.W), IW = Weight(P.IW);
  for (int32_t R = 0; R < Count; ++R) {
    TColumns Where{Runs[R].S, Runs[R].C};
    Row<Keyed, Blended>(Runs[R].D, Runs[R].N, T, W, IW, Where);
  }
}

FBW_WIDE_INLINE __m128i EightBytes(const uint8_t *S) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(S));
}

// Thirty-two pixels of a block whose colours are C and indices Idx, the
// lanes in groups of Lanes (8 or 16) a board row, row after row from D.
template <bool Keyed, int32_t Lanes>
FBW_WIDE_INLINE void StoreBlockRows(uint16_t *D, int32_t DPitch, __m512i C, __m512i Idx) {
  __mmask32 Draw = 0xFFFFFFFFu;
  if constexpr (Keyed) {
    Draw = _mm512_test_epi16_mask(Idx, Idx);
    if (!Draw)
      return;
  }
  if constexpr (Lanes == 16) {
    _mm256_mask_storeu_epi16(D, static_cast<__mmask16>(Draw), _mm512_castsi512_si256(C));
    _mm256_mask_storeu_epi16(D + DPitch, static_cast<__mmask16>(Draw >> 16), _mm512_extracti64x4_epi64(C, 1));
  } else {
    _mm_mask_storeu_epi16(D, static_cast<__mmask8>(Draw), _mm512_extracti32x4_epi32(C, 0));
    _mm_mask_storeu_epi16(D + DPitch, static_cast<__mmask8>(Draw >> 8), _mm512_extracti32x4_epi32(C, 1));
    _mm_mask_storeu_epi16(D + 2 * DPitch, static_cast<__mmask8>(Draw >> 16), _mm512_extracti32x4_epi32(C, 2));
    _mm_mask_storeu_epi16(D + 3 * DPitch, static_cast<__mmask8>(Draw >> 24), _mm512_extracti32x4_epi32(C, 3));
  }
}

template <bool Keyed>
[[gnu::noinline]] FBW_WIDE void Blocks(uint16_t *D, int32_t DPitch, const uint8_t *S, int32_t SPitch, int32_t Side,
                                      const uint16_t *Lut) {
  const TTable T = LoadTable(Lut);
  if (Side == 16) {
    for (int32_t R = 0; R < 16; R += 2) {
      const __m256i Bytes = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i *>(S + (R + 1) * SPitch)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(S + R * SPitch)));
      const __m512i Idx = _mm512_cvtepu8_epi16(Bytes);
      StoreBlockRows<Keyed, 16>(D + R * DPitch, DPitch, LookUp(T, Idx), Idx);
    }
    return;
  }
  for (int32_t R = 0; R < 8; R += 4) {
    const __m256i Bytes = _mm256_set_m128i(_mm_unpacklo_epi64(EightBytes(S + (R + 2) * SPitch), EightBytes(S + (R + 3) * SPitch)),
                                           _mm_unpacklo_epi64(EightBytes(S + R * SPitch), EightBytes(S + (R + 1) * SPitch)));
    const __m512i Idx = _mm512_cvtepu8_epi16(Bytes);
    StoreBlockRows<Keyed, 8>(D + R * DPitch, DPitch, LookUp(T, Idx), Idx);
  }
}

} // namespace

template <bool Keyed>
void Block(uint16_t *D, int32_t DPitch, const uint8_t *S, int32_t SPitch, int32_t Side, const uint16_t *Lut) {
  Blocks<Keyed>(D, DPitch, S, SPitch, Side, Lut);
}

template void Block<false>(uint16_t *, int32_t, const uint8_t *, int32_t, int32_t, const uint16_t *);
template void Block<true>(uint16_t *, int32_t, const uint8_t *, int32_t, int32_t, const uint16_t *);

template <bool Keyed, bool Blended>
void TurnedRows(const TTurnedRun *Runs, int32_t Count, const TRowPen &P, const TTurnedSource &S) {
  Turned<Keyed, Blended>(Runs, Count, P, S);
}

template <bool Keyed, bool Blended> void ColumnRows(const TColumnRun *Runs, int32_t Count, const TRowPen &P) {
  Columns<Keyed, Blended>(Runs, Count, P);
}

#define FBW_ROWS(K, B)                                                                                                \
  template void TurnedRows<K, B>(const TTurnedRun *, int32_t, const TRowPen &, const TTurnedSource &);               \
  template void ColumnRows<K, B>(const TColumnRun *, int32_t, const TRowPen &);
FBW_ROWS(false, false)
FBW_ROWS(false, true)
FBW_ROWS(true, false)
FBW_ROWS(true, true)
#undef FBW_ROWS

} // namespace fbw::widerows
