// Rectangles and points in board and sheet coordinates. A rectangle holds
// its left and top edges and the first column and row past its right and
// bottom edges, so its width is Right - Left.
#pragma once
#include <cstdint>

namespace fbw {

struct TPoint {
  int32_t X = 0, Y = 0;
  friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  // Differences taken on 64 bits and kept to their low 32, so an extreme
  // rectangle never overflows.
  int32_t Width() const { return static_cast<int32_t>(static_cast<int64_t>(Right) - Left); }
  int32_t Height() const { return static_cast<int32_t>(static_cast<int64_t>(Bottom) - Top); }
  friend bool operator==(const TRect &, const TRect &) = default;
};

inline constexpr TPoint Point(int32_t X, int32_t Y) {
  return {X, Y};
}
inline constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return {Left, Top, Right, Bottom};
}
// The rectangle of Width x Height pixels whose top-left corner is Left, Top.
inline constexpr TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  return {Left, Top, static_cast<int32_t>(static_cast<int64_t>(Left) + Width),
          static_cast<int32_t>(static_cast<int64_t>(Top) + Height)};
}

} // namespace fbw
