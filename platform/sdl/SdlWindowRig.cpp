// The dummy driver's window surface is the one the host draws into; full
// screen draws it through the renderer, which on that driver is the
// software one writing into the same surface.
#include "platform/sdl/SdlWindowRig.h"

#include "platform/Host.h"
#include "platform/sdl/SdlServices.h"

namespace fbw {

struct SdlWindowRig::Parts {
  SdlClock Clock;
  SdlTimers Timers{Clock};
  SdlKeys Keys;
  SdlHost Host{Keys, Timers};
  bool Opened = false;
};

namespace {

// The 32-bit pixel at X, Y of S, or null.
uint32_t *PixelOf(SDL_Surface *S, int X, int Y) {
  if (!S || !S->format || S->format->BytesPerPixel != 4 || X < 0 || Y < 0 || X >= S->w || Y >= S->h)
    return nullptr;
  return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(S->pixels) +
                                      static_cast<size_t>(Y) * static_cast<size_t>(S->pitch)) +
         X;
}

} // namespace

SdlWindowRig::SdlWindowRig() : P(std::make_unique<Parts>()) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  P->Opened = P->Host.Open();
}

SdlWindowRig::~SdlWindowRig() = default;

bool SdlWindowRig::Opened() const {
  return P->Opened;
}

Host &SdlWindowRig::Window() {
  return P->Host;
}

int SdlWindowRig::Width() {
  SDL_Surface *S = P->Host.Win ? SDL_GetWindowSurface(P->Host.Win) : nullptr;
  return S ? S->w : 0;
}

int SdlWindowRig::Height() {
  SDL_Surface *S = P->Host.Win ? SDL_GetWindowSurface(P->Host.Win) : nullptr;
  return S ? S->h : 0;
}

uint32_t SdlWindowRig::Pixel(int X, int Y) {
  SDL_Surface *S = P->Host.Win ? SDL_GetWindowSurface(P->Host.Win) : nullptr;
  const uint32_t *Q = PixelOf(S, X, Y);
  if (!Q)
    return 0xFFFFFFFF;
  Uint8 R, G, B;
  SDL_GetRGB(*Q, S->format, &R, &G, &B);
  return (uint32_t{R} << 16) | (uint32_t{G} << 8) | B;
}

void SdlWindowRig::SetPixel(int X, int Y, uint32_t Rgb) {
  SDL_Surface *S = P->Host.Win ? SDL_GetWindowSurface(P->Host.Win) : nullptr;
  if (uint32_t *Q = PixelOf(S, X, Y))
    *Q = SDL_MapRGB(S->format, Uint8(Rgb >> 16), Uint8(Rgb >> 8), Uint8(Rgb));
}

} // namespace fbw
