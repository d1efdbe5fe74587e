// TVekScene: the base of the nine game scenes. It owns two full-screen
// boards for transitions and gives every scene its blocking visual
// sequences: one frame that draws when the display keeps up, brightness
// fades, two white flashes, and the screen transitions used when a scene is
// shown or erased. Each step is one whole frame (draw or compose, present
// when the lag allows, wait for the frame slot), so the frame rate, window
// messages, F12 and close requests keep working inside them.
#pragma once
#include <cstdint>

#include "media/NimbraBoard.h"

namespace fbw {

// 0 fade, 1 random blocks, 2 blocks from the top, 3 blocks from the bottom,
// 4 blinds, 5 horizontal bars, 6 vertical bars, 7 both bars, 8 box from the
// centre, 9-12 scroll up, down, left, right, 13 split top and bottom, 14
// split left and right, 15 split in four, 16 zoom, 17 mosaic, 18 wave,
// 19 instant, 20 none (every value from 20 up behaves as none).
using TTransitionKind = uint8_t;

class TVekScene {
public:
  TVekScene();
  virtual ~TVekScene();
  TVekScene(const TVekScene&) = delete;
  TVekScene& operator=(const TVekScene&) = delete;

  // Clears both boards; every scene overrides it and calls it first.
  virtual void Reset();
  // Paints the scene onto the display's screen board.
  virtual void Draw() = 0;

  // One frame: draw and present when the display keeps up, then wait.
  void RenderFrame();
  // Brightness up to 100 (down to 0) by Speed a frame; Speed is above 0.
  void FadeIn(double Speed);
  void FadeOut(double Speed);
  // Two white flashes of 10 frames each.
  void FlashTwice();
  // Reveals the scene's picture over what is shown now.
  void ShowScreen(TTransitionKind Kind);
  // Takes the scene's picture away to black; brightness 0 afterwards.
  void EraseScreen(TTransitionKind Kind);

  void PlayTransition(bool Showing, TTransitionKind Kind);
  void CrossFade();
  // The screen in squares of Size x Size pixels of Board, at a random offset.
  void DrawMosaicStep(const TNimbraBoard& Board, int32_t Size);
  // Each row of Board shifted sideways along a sine wave of Amplitude.
  void DrawWaveStep(const TNimbraBoard& Board, int32_t Amplitude);

  // The picture before and after a transition, 320 x 240 each.
  TNimbraBoard OldScreen;
  TNimbraBoard NewScreen;

private:
  void CopyBlocksStep(const int16_t* Order, int32_t Step);
  void CopyBarsStep(bool Showing, TTransitionKind Kind, int32_t Step);
  void ComposeStep(bool Showing, TTransitionKind Kind, int32_t Step);
  void ZoomStep(bool Showing, int32_t Step);
};

} // namespace fbw
