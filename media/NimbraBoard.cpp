#include "media/NimbraBoard.h"

#include <algorithm>

namespace fbw {

void TNimbraBoard::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth != FWidth || AHeight != FHeight) {
    FWidth = std::max(0, AWidth);
    FHeight = std::max(0, AHeight);
    Pixels.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
  }
  Clear();
}

void TNimbraBoard::Clear() { std::fill(Pixels.begin(), Pixels.end(), uint16_t(0)); }

void TNimbraBoard::StretchTo(Host& Target, const HostRect& Dest) const {
  Target.Present(Pixels.data(), FWidth, FHeight, FWidth, Dest);
}

} // namespace fbw
