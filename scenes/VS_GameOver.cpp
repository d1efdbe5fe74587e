// The game-over scene (see the header).
#include "scenes/VS_GameOver.h"

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_System.h"
#include "media/Exceptions.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"

namespace fbw {

namespace {
constexpr uint32_t DecisionOrCancel = 16 | 32;
}

TVekGameOverScene::TVekGameOverScene() {
  Reset();
}

TVekGameOverScene::~TVekGameOverScene() = default;

void TVekGameOverScene::Reset() {
  TVekScene::Reset();
  Shown = false;
  Picture.FreePixels();
}

void TVekGameOverScene::Draw() {
  if (!Shown)
    return;
  TNimbraBoard &Screen = ScreenBoard();
  Screen.FillRect(Rect(0, 0, Screen.Width(), Screen.Height()), 0);
  Screen.Draw(0, 0, Picture, Picture.BoundsRect());
}

void TVekGameOverScene::Update() {
  if (!Shown) {
    Picture.SetSize(320, 240);
    Picture.LoadFromFile(
        FindAsset(DbSystem ? DbSystem->GameOverPicture : std::string(), "GameOver", ImageExtensions), true);
    Shown = true;
    // The fade flushes the input, so a key pressed while it runs does not count.
    FadeIn(1);
  }
  if (!GameInput || !(GameInput->Pressed & DecisionOrCancel))
    return;
  FadeOut(1);
  Reset();
  // The music chosen by whoever opened the scene plays on; the title's reset stops it.
  if (GameDisplay)
    GameDisplay->Reset();
  throw ENimbraDrawReset();
}

} // namespace fbw
