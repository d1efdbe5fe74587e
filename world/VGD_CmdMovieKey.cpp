// The movie and key-input commands: play a movie in a rectangle of the
// game screen (wave music stops for it; other music plays on), and store
// the code of a key in a variable, from the keys held now or after waiting
// for a press (the wait itself is the interpreter's).
#include "data/AssetLookup.h"
#include "media/MultiInput.h"
#include "media/NimbraDraw.h"
#include "media/Sonarel.h"
#include "shell/GameMain.h"
#include "world/SaveData.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

bool Flag(const TVekEventScriptLine &L, int32_t Index) {
  return (L.GetParam(Index) & 0xFF) != 0;
}

void CmdKeyInput(TVekgBaseScripter &S, TVekgScriptData &, const TVekEventScriptLine &L) {
  const int32_t N = L.ParamCount();
  S.KeyVariable = L.GetParam(0);
  S.KeyAcceptDirections = Flag(L, 2);
  S.KeyAcceptDecision = Flag(L, 3);
  S.KeyAcceptCancel = Flag(L, 4);
  S.KeyAcceptDigits = S.KeyAcceptOperators = S.KeyTimed = S.KeyAcceptShift = false;
  S.KeyAcceptDown = S.KeyAcceptLeft = S.KeyAcceptRight = S.KeyAcceptUp = false;
  S.KeyTimeVariable = 0;
  // Digits, operators and the timing from p5 to p8; Shift and the single
  // directions from five parameters on from First.
  auto DigitsAndTime = [&] {
    S.KeyAcceptDigits = Flag(L, 5);
    S.KeyAcceptOperators = Flag(L, 6);
    S.KeyTimeVariable = L.GetParam(7);
    S.KeyTimed = Flag(L, 8);
  };
  auto ShiftAndSingles = [&](int32_t First) {
    S.KeyAcceptDirections = false;
    S.KeyAcceptShift = Flag(L, First);
    S.KeyAcceptDown = Flag(L, First + 1);
    S.KeyAcceptLeft = Flag(L, First + 2);
    S.KeyAcceptRight = Flag(L, First + 3);
    S.KeyAcceptUp = Flag(L, First + 4);
  };
  if (N > 10) {
    DigitsAndTime();
    ShiftAndSingles(9);
  } else if (N == 10) {
    ShiftAndSingles(5);
  } else if (N >= 6) {
    DigitsAndTime();
  }
  // The four single directions together are the direction group.
  if (N > 5 && S.KeyAcceptDown && S.KeyAcceptLeft && S.KeyAcceptRight && S.KeyAcceptUp) {
    S.KeyAcceptDown = S.KeyAcceptLeft = S.KeyAcceptRight = S.KeyAcceptUp = false;
    S.KeyAcceptDirections = true;
  }
  if (S.KeyTimed)
    S.KeyTimeCounter = 0;
  if (Flag(L, 1)) {
    S.WaitingForKeyInput = true;
    // Only keys pressed after the command count.
    if (GameInput)
      GameInput->Update();
    return;
  }
  if (VekgSystem)
    VekgSystem->SetVariable(S.KeyVariable, S.KeyCode(false));
  TVekgBaseScripter::RefreshAll();
}

void CmdPlayMovie(TVekgBaseScripter &, TVekgScriptData &, const TVekEventScriptLine &L) {
  // Wave music cannot play beside the movie's sound; MIDI and MP3 music play on.
  if (VekgSystem && IsRiffFile(TVekgSystem::GetMusicPath(VekgSystem->CurrentMusic().FileName)))
    VekgSystem->FadeOutMusic(0);
  const bool FromVariables = L.GetParam(0) != 0;
  auto Coordinate = [&](int32_t I) {
    return FromVariables ? (VekgSystem ? VekgSystem->GetVariable(L.GetParam(I)) : 0) : L.GetParam(I);
  };
  const int32_t X = Coordinate(1), Y = Coordinate(2);
  AudioCloseWave();
  auto Reopen = [] {
    AudioOpenWave();
    if (VekgSystem)
      VekgSystem->LockSystemSounds();
  };
  try {
    const std::string File = FindAsset(L.Text, "Movie", MovieExtensions);
    if (GameDisplay)
      GameDisplay->PlayMovie(File, X, Y, L.GetParam(3), L.GetParam(4));
    // Keys pressed during the movie are dropped.
    if (GameInput)
      GameInput->Update();
  } catch (...) {
    Reopen();
    throw;
  }
  Reopen();
  if (VekgSystem) {
    // Restarts a music that the movie stopped.
    VekgSystem->CurrentMusic().FadeIn = 0;
    VekgSystem->PlayMusic(VekgSystem->CurrentMusic());
  }
}

} // namespace

void InstallMovieKeyCommands(TCommandTable &T) {
  T.Install(ecPlayMovie, CmdPlayMovie);
  T.Install(ecKeyInput, CmdKeyInput);
}

} // namespace fbw
