// TVekTitleScene: scene 6, the first scene of every run of the main loop.
// On the first title of a program run it shows the start-up logo once; then
// the title picture with the title music and a three-line command window:
// new game, continue (open the load screen) and shutdown.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "shell/GameWindows.h"
#include "shell/VS_Base.h"

namespace fbw {

// What the title draws under its window (the back colour and the picture),
// kept as the board held it: each frame copies it back instead of filling
// and drawing the picture again, as long as everything that drawing reads
// is unchanged (the board's size and brightness, the colour, and the
// picture's pixels, colour table, key and opacity). The picture's pixels
// count as unchanged while it is the same sheet and its count of pixel
// changes stands where it stood.
class TTitleBackdrop {
public:
  // Whether the board can take the kept backdrop for these.
  bool Holds(const TNimbraBoard &Board, TColor Back, const TNimbraSheet *Picture) const;
  // Keeps what the board holds now, drawn for these.
  void Keep(const TNimbraBoard &Board, TColor Back, const TNimbraSheet *Picture);
  void Restore(TNimbraBoard &Board) const;
  void Forget() { Valid = false; }

private:
  bool Valid = false;
  int32_t Width = 0, Height = 0, Brightness = 0;
  TColor Color = 0;
  int32_t SheetBrightness = 0, Opacity = 0;
  bool Transparent = false;
  std::array<uint16_t, 256> Lut{};
  // The picture drawn (null for none); only ever compared.
  const TNimbraSheet *Sheet = nullptr;
  uint64_t SheetChanges = 0;
  std::vector<uint16_t> Pixels;
};

class TVekTitleScene : public TVekScene {
public:
  TVekTitleScene();
  ~TVekTitleScene() override;

  void Reset() override;
  void Draw() override;
  // The per-frame step while the scene number is 6.
  void Update();

  bool Shown = false;      // the title screen is built
  bool FirstEntry = false; // entered for the first time since the last Reset
  bool HasSave = false;    // a save slot holds a save (continue is offered)
  TNimbraSheet Picture;    // the logo, then the title picture
  TVekWindow CommandWindow;
  TTitleBackdrop Backdrop;

  // What the title asks of the scenes it hands over to: the map scene's
  // fade-in after a new game has placed the party, and the save and load
  // scene's load mode before continue opens it. Those scenes fill these in
  // when they join the main form; left empty, the step does nothing.
  std::function<void()> FadeInMap;
  std::function<void()> SetLoadMode;

private:
  void Build();
  void ShowLogoOnce();
  // Fade out by 20, clear and present the screen, Reset, and remember that
  // the title was left.
  void Leave();
  void NewGame();
  void Continue();
  void Shutdown();
};

} // namespace fbw
