// The sample game's show of screen effects (see the header).
#include "tools/samplegame/SampleEffects.h"

#include <cmath>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SamplePainter.h"

namespace fbw::sample {

namespace {

namespace fs = std::filesystem;

constexpr const char *EmblemName = "Emblem";
constexpr const char *BurstName = "Burst";
constexpr int32_t BurstFrames = 10;
constexpr int32_t Cell = 96;

// A gold star on a blue disc, its background transparent (index 0).
TSamplePainter MakeEmblem() {
  TSamplePainter P(64, 64);
  P.SetColor(0, 0, 0, 0);
  P.SetColor(1, 32, 64, 160);
  P.SetColor(2, 250, 210, 60);
  P.SetColor(3, 255, 255, 255);
  P.Disc(32, 32, 30, 1);
  P.Disc(32, 32, 27, 3);
  P.Disc(32, 32, 25, 1);
  // Five points: every pixel whose angle from the centre lies near a point's
  // direction, closer in as it moves away from it.
  for (int32_t Y = 0; Y < 64; ++Y)
    for (int32_t X = 0; X < 64; ++X) {
      const double DX = X - 31.5, DY = Y - 31.5;
      const double R = std::sqrt(DX * DX + DY * DY);
      const double A = std::atan2(DY, DX) + 3.14159265358979 / 2;
      const double Phase = std::fabs(std::remainder(A * 5 / (2 * 3.14159265358979), 1.0));
      if (R < 22 - 30 * Phase)
        P.Put(X, Y, 2);
    }
  return P;
}

// 5 x 5 cells of 96 pixels: cell k is a ring of radius 6 + 4k fading from
// white through yellow to red; index 0 is transparent.
TSamplePainter MakeBurst() {
  TSamplePainter P(5 * Cell, 5 * Cell);
  P.SetColor(0, 0, 0, 0);
  P.SetRamp(1, 10, 0xFFFFFF, 0xFF3010);
  for (int32_t K = 0; K < BurstFrames; ++K) {
    const int32_t CX = (K % 5) * Cell + Cell / 2, CY = (K / 5) * Cell + Cell / 2;
    const int32_t Radius = 6 + 4 * K;
    P.Disc(CX, CY, Radius, static_cast<uint8_t>(1 + K));
    P.Disc(CX, CY, std::max(0, Radius - 5), 0);
  }
  return P;
}

void AddLine(TVekEventScriptList &List, int32_t Code, std::vector<int32_t> Params, std::string Text = "") {
  List.Add(Code, 0, std::move(Text), std::move(Params));
}

} // namespace

void AddSampleEffects(const fs::path &Root, TVekDataBase &DataBase) {
  fs::create_directories(Root / "Picture");
  fs::create_directories(Root / "Battle");
  MakeEmblem().SavePng((Root / "Picture" / (std::string(EmblemName) + ".png")).string());
  MakeBurst().SaveXyz((Root / "Battle" / (std::string(BurstName) + ".xyz")).string());

  TVekAnimation &Animations = *DataBase.Animations;
  auto &A = *static_cast<TVekAnimationItem *>(Animations.Append());
  A.Name = BurstName;
  A.SheetName = BurstName;
  A.Scope = 0;
  A.Position = 1;
  A.Frames.SetCount(BurstFrames);
  for (int32_t K = 0; K < BurstFrames; ++K) {
    auto &C = *static_cast<TVekAnimationCellItem *>(A.Frames.Items(K)->Cells.Append());
    C.Visible = true;
    C.CellIndex = K;
    C.X = C.Y = 0;
    C.Zoom = 100;
    C.Red = C.Green = C.Blue = C.Saturation = 100;
    C.Transparency = K * 8;
  }
  // A sound at the start, the screen flashing at frame 3 and the sign at frame 6.
  auto &Start = *static_cast<TVekAnimationTimingItem *>(A.Timings.Append());
  Start.Frame = 1;
  Start.Sound.FileName = "ItemUse";
  auto &Screen = *static_cast<TVekAnimationTimingItem *>(A.Timings.Append());
  Screen.Frame = 3;
  Screen.FlashScope = 2;
  Screen.FlashRed = 31, Screen.FlashGreen = 28, Screen.FlashBlue = 16;
  Screen.FlashStrength = 18;
  auto &Target = *static_cast<TVekAnimationTimingItem *>(A.Timings.Append());
  Target.Frame = 6;
  Target.FlashScope = 1;
  Target.FlashRed = 31, Target.FlashGreen = 0, Target.FlashBlue = 0;
  Target.FlashStrength = 24;
}

void AddSampleEffectEvents(int32_t MapId, TVekMap &Map, const TVekDataBase &DataBase) {
  if (MapId != StartMapId || !DataBase.Animations)
    return;
  int32_t AnimationId = 0;
  for (int32_t I = 0; I < DataBase.Animations->Count(); ++I)
    if (DataBase.Animations->Items(I)->Name == BurstName)
      AnimationId = DataBase.Animations->Items(I)->Id;
  auto &E = *static_cast<TVekEventItem *>(Map.Events.GetOrCreate(EffectsEventId));
  E.Name = "Weather sign";
  E.X = EffectsSignX;
  E.Y = EffectsSignY;
  TVekEventPageItem &Page = *E.Pages.GetById(1);
  Page.SheetIndex = 5; // the sign of the upper tiles
  Page.Trigger = 0;    // the decision key
  Page.Layer = 1;
  TVekEventScriptList &L = Page.Commands;
  L.Clear();
  // The tone darkens to a blue dusk over 3 seconds, then strong rain sets in.
  AddLine(L, 11030, {60, 60, 85, 90, 30, 1});
  AddLine(L, 11070, {1, 2});
  AddLine(L, 11410, {20});
  // The emblem appears in the sky and drifts right, growing and turning, for 2 seconds.
  AddLine(L, 11110, {1, 0, 160, 70, 0, 100, 0, 1, 100, 100, 100, 100, 0, 0, 0, 0}, EmblemName);
  AddLine(L, 11120, {1, 0, 230, 90, 0, 150, 20, 0, 100, 100, 100, 100, 1, 8, 20, 1, 20});
  // A shake of a second, then the burst on the sign, waited for.
  AddLine(L, 11050, {6, 6, 10, 1});
  AddLine(L, 11210, {AnimationId, 10005, 1, 0});
  // The emblem winds down, goes back and fades; the rain stops; the tone returns.
  AddLine(L, 11120, {1, 0, 160, 70, 0, 100, 100, 0, 100, 100, 100, 100, 0, 0, 15, 1, 100});
  AddLine(L, 11130, {1});
  AddLine(L, 11070, {0, 0});
  AddLine(L, 11030, {100, 100, 100, 100, 10, 1});
  AddLine(L, 0, {});
}

} // namespace fbw::sample
