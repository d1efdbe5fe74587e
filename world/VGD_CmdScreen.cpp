// Screen, picture, character and wait commands: erase and show the screen,
// tint, flash and shake it, pan the camera, set the weather, show, move and
// erase pictures, play a battle animation on the map, flash a character,
// force a move route and wait. Most forward their parameters to the screen
// effects, the pictures, the party's camera and the map characters; some
// hold the script until the effect has run. Times in the parameters are
// tenths of a second, six frames each.
#include <algorithm>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "media/MultiInput.h"
#include "scenes/VS_Field.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"
#include "shell/VekMessageWindow.h"
#include "world/SaveData.h"
#include "world/VGD_Character.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Party.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;

// Tenths of a second as frames, held within 32 bits.
int32_t Frames(int32_t Tenths) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(Tenths) * 6, INT32_MIN, INT32_MAX));
}

// The wait rule: when the flag's low byte is not 0 the script waits the
// effect's frames, at least one.
void WaitFor(S_ &S, int32_t Flag, int32_t FrameCount) {
  if ((Flag & 0xFF) != 0)
    S.WaitCount = std::max(1, FrameCount);
}

// A transition kind from a command: negative means the system's teleport
// transition; kinds beyond a byte are none rather than a wrapped kind.
TTransitionKind TransitionOf(int32_t Kind, uint8_t TeleportKind) {
  if (Kind < 0)
    return TeleportKind;
  return static_cast<TTransitionKind>(std::min(Kind, 20));
}

void HideMessageBox() {
  if (VekMessageWindow)
    VekMessageWindow->Hide();
}

void CmdEraseScreen(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  HideMessageBox();
  if (ScreenBoard().Brightness <= 0 || !VekFieldScene)
    return;
  VekFieldScene->EraseScreen(
      TransitionOf(L.GetParam(0), VekgSystem ? VekgSystem->GetTeleportEraseTransition() : 0));
}

void CmdShowScreen(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  HideMessageBox();
  if (!VekFieldScene)
    return;
  VekFieldScene->ShowScreen(TransitionOf(L.GetParam(0), VekgSystem ? VekgSystem->GetTeleportShowTransition() : 0));
}

void CmdTintScreen(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  const int32_t N = Frames(L.GetParam(4));
  if (VekgScreen)
    VekgScreen->Tint(L.GetParam(0), L.GetParam(1), L.GetParam(2), L.GetParam(3), N);
  WaitFor(S, L.GetParam(5), N);
}

void CmdFlashScreen(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  const int32_t Mode = L.ParamCount() > 6 ? L.GetParam(6) : 0;
  const int32_t N = Frames(L.GetParam(4));
  if (!VekgScreen)
    return;
  switch (Mode) {
  case 0:
    VekgScreen->Flash(L.GetParam(0), L.GetParam(1), L.GetParam(2), L.GetParam(3), N, 0);
    WaitFor(S, L.GetParam(5), N);
    break;
  case 1:
    // A repeating flash never holds the script.
    VekgScreen->Flash(L.GetParam(0), L.GetParam(1), L.GetParam(2), L.GetParam(3), N, 1);
    break;
  case 2:
    VekgScreen->StopFlash();
    break;
  default:
    break;
  }
}

void CmdShakeScreen(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  const int32_t Mode = L.ParamCount() > 4 ? L.GetParam(4) : 0;
  const int32_t N = Frames(L.GetParam(2));
  if (!VekgScreen)
    return;
  switch (Mode) {
  case 0:
    VekgScreen->Shake(L.GetParam(0), L.GetParam(1), N, 0);
    WaitFor(S, L.GetParam(3), N);
    break;
  case 1:
    VekgScreen->Shake(L.GetParam(0), L.GetParam(1), 65535, 1);
    break;
  case 2:
    VekgScreen->StopShake();
    break;
  default:
    break;
  }
}

void CmdPanScreen(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (!VekgParty)
    return;
  const int32_t Op = L.GetParam(0);
  switch (Op) {
  case 0:
    VekgParty->CameraFollows = false;
    break;
  case 1:
    VekgParty->CameraFollows = true;
    break;
  case 2:
    VekgParty->PanScreen(L.GetParam(1), L.GetParam(2), L.GetParam(3));
    break;
  case 3:
    VekgParty->ResetPan(L.GetParam(3));
    break;
  default:
    break;
  }
  // The frames computed now, with no minimum: a pan that cannot finish at a
  // map edge does not lengthen the wait.
  if (Op >= 2 && (L.GetParam(4) & 0xFF) != 0)
    S.WaitCount = VekgParty->PanFramesLeft();
}

void CmdSetWeather(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (VekgScreen)
    VekgScreen->SetWeather(L.GetParam(0), L.GetParam(1));
}

TVekgPictureItem &PictureOf(const TVekEventScriptLine &L) {
  if (!VekgPicture)
    AssertFailure("VGD_Picture", 526);
  return *VekgPicture->GetPicture(L.GetParam(0));
}

// x and y: p2 and p3 themselves, or the variables they name.
void PicturePosition(const TVekEventScriptLine &L, int32_t &X, int32_t &Y) {
  if (L.GetParam(1) == 0) {
    X = L.GetParam(2);
    Y = L.GetParam(3);
  } else {
    X = VekgSystem ? VekgSystem->GetVariable(L.GetParam(2)) : 0;
    Y = VekgSystem ? VekgSystem->GetVariable(L.GetParam(3)) : 0;
  }
}

void CmdShowPicture(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  TVekgPictureItem &P = PictureOf(L);
  int32_t X, Y;
  PicturePosition(L, X, Y);
  const int32_t Bottom = L.ParamCount() > 15 ? L.GetParam(14) : L.GetParam(6);
  P.Show(L.Text, X, Y, L.GetParam(4) != 0, L.GetParam(5), L.GetParam(6), Bottom, L.GetParam(7) != 0,
         L.GetParam(8), L.GetParam(9), L.GetParam(10), L.GetParam(11), L.GetParam(12), L.GetParam(13));
}

void CmdMovePicture(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  TVekgPictureItem &P = PictureOf(L);
  int32_t X, Y;
  PicturePosition(L, X, Y);
  const int32_t Bottom = L.ParamCount() > 16 ? L.GetParam(16) : L.GetParam(6);
  const int32_t N = Frames(L.GetParam(14));
  P.Move(X, Y, L.GetParam(5), L.GetParam(6), Bottom, L.GetParam(8), L.GetParam(9), L.GetParam(10),
         L.GetParam(11), L.GetParam(12), L.GetParam(13), N);
  WaitFor(S, L.GetParam(15), N);
}

void CmdErasePicture(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  PictureOf(L).Erase();
}

void CmdShowAnimation(S_ &S, TVekgScriptData &Frame, const TVekEventScriptLine &L) {
  int32_t Target = L.GetParam(1);
  if (Target == 10005)
    Target = S_::MapEvent(Frame.EventId).Id;
  if (!VekgScreen)
    return;
  VekgScreen->ShowAnimation(L.GetParam(0), false, L.GetParam(3) != 0, Target);
  if ((L.GetParam(2) & 0xFF) != 0 && DbAnimations)
    S.WaitCount = static_cast<int32_t>(
        std::min<int64_t>(2 * static_cast<int64_t>(DbAnimations->GetById(L.GetParam(0))->FrameCount()), INT32_MAX));
}

void CmdFlashCharacter(S_ &S, TVekgScriptData &Frame, const TVekEventScriptLine &L) {
  TVekgCharacter &C = S.ResolveCharacter(L.GetParam(0), Frame);
  const int32_t N = Frames(L.GetParam(5));
  C.Flash(L.GetParam(1), L.GetParam(2), L.GetParam(3), L.GetParam(4), N);
  WaitFor(S, L.GetParam(6), N);
}

void CmdSetMoveRoute(S_ &S, TVekgScriptData &Frame, const TVekEventScriptLine &L) {
  const int32_t Ref = L.GetParam(0);
  TVekgCharacter *C = &S.ResolveCharacter(Ref, Frame);
  // A route given to the vehicle the party rides moves the party.
  if (Ref >= 10002 && Ref <= 10004 && VekgParty && VekgParty->VehicleKind == Ref - 10001)
    C = VekgParty;
  std::vector<uint8_t> Bytes;
  for (int32_t I = 4; I < L.ParamCount(); ++I)
    Bytes.push_back(static_cast<uint8_t>(L.GetParam(I) & 0xFF));
  C->ForceMoveRoute(Bytes.data(), static_cast<int32_t>(Bytes.size()), L.GetParam(1), L.GetParam(2) != 0,
                    L.GetParam(3) != 0);
}

void CmdWait(S_ &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (L.ParamCount() >= 2 && L.GetParam(1) != 0) {
    // Latched at once, so only keys pressed after the command end the wait.
    S.WaitingForKey = true;
    if (GameInput)
      GameInput->Update();
    return;
  }
  S.WaitCount = std::max(1, Frames(L.GetParam(0)));
}

} // namespace

void InstallScreenCommands(TCommandTable &T) {
  T.Install(ecEraseScreen, CmdEraseScreen);
  T.Install(ecShowScreen, CmdShowScreen);
  T.Install(ecTintScreen, CmdTintScreen);
  T.Install(ecFlashScreen, CmdFlashScreen);
  T.Install(ecShakeScreen, CmdShakeScreen);
  T.Install(ecPanScreen, CmdPanScreen);
  T.Install(ecSetWeather, CmdSetWeather);
  T.Install(ecShowPicture, CmdShowPicture);
  T.Install(ecMovePicture, CmdMovePicture);
  T.Install(ecErasePicture, CmdErasePicture);
  T.Install(ecShowAnimation, CmdShowAnimation);
  T.Install(ecFlashCharacter, CmdFlashCharacter);
  T.Install(ecSetMoveRoute, CmdSetMoveRoute);
  T.Install(ecWait, CmdWait);
}

} // namespace fbw
