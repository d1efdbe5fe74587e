// Commands that change the system state: message options and face, the
// system musics, sounds, graphic and transitions, music and sound playback,
// and the permissions for teleports, escapes, saving and the menu.
#include "media/Sonarel.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

// The arguments follow the order of the command's parameters. Callers differ in where they start:
// at parameter 1 for a system music, whose slot takes parameter 0, and at parameter 0 for music
// played at once.
void MusicOf(TVekMusic &M, const std::string &Name, int32_t FadeIn, int32_t Volume, int32_t Tempo,
             int32_t Balance) {
  M.FileName = Name;
  M.FadeIn = FadeIn;
  M.Volume = Volume;
  M.Tempo = Tempo;
  M.Balance = Balance;
}

// A sound has no fade-in, so volume comes straight after the name and the parameters sit one place
// earlier than for music.
void SoundOf(TVekSound &S, const std::string &Name, int32_t Volume, int32_t Tempo, int32_t Balance) {
  S.FileName = Name;
  S.Volume = Volume;
  S.Tempo = Tempo;
  S.Balance = Balance;
}

// All four options are replaced together, so a command that means to change one must carry the
// present values of the others.
void CmdMessageOptions(S_ &, F_ &, const L_ &L) {
  VekgSystem->MessageStyle = L.GetParam(0);
  VekgSystem->MessagePosition = L.GetParam(1);
  VekgSystem->MessageAvoidHero = L.GetParam(2) != 0;
  VekgSystem->KeepEventsMoving = L.GetParam(3) != 0;
}

void CmdMessageFace(S_ &, F_ &, const L_ &L) {
  VekgSystem->FaceName = L.Text;
  VekgSystem->FaceIndex = L.GetParam(0);
  VekgSystem->FaceRight = L.GetParam(1);
  VekgSystem->FaceFlipped = L.GetParam(2) != 0;
  // The refresh comes last, when name, index, side and flip all belong to the new face.
  VekgSystem->RefreshFace();
}

void CmdChangeSystemMusic(S_ &, F_ &, const L_ &L) {
  const int32_t Slot = L.GetParam(0);
  // A slot outside the enum's range is ignored, which keeps the cast below to slots from smBattle
  // to smGameOver.
  if (Slot < smBattle || Slot > smGameOver)
    return;
  TVekMusic M;
  MusicOf(M, L.Text, L.GetParam(1), L.GetParam(2), L.GetParam(3), L.GetParam(4));
  VekgSystem->SetSystemMusic(static_cast<TSystemMusicSlot>(Slot), M);
}

void CmdChangeSystemSound(S_ &, F_ &, const L_ &L) {
  const int32_t Slot = L.GetParam(0);
  // As for the musics, an unknown slot changes nothing.
  if (Slot < ssCursor || Slot > ssItemUse)
    return;
  TVekSound S;
  SoundOf(S, L.Text, L.GetParam(1), L.GetParam(2), L.GetParam(3));
  VekgSystem->SetSystemSound(static_cast<TSystemSoundSlot>(Slot), S);
}

void CmdChangeSystemGraphic(S_ &, F_ &, const L_ &L) {
  VekgSystem->SetSystemGraphic(L.Text, L.GetParam(0), L.GetParam(1));
}

void CmdChangeTransition(S_ &, F_ &, const L_ &L) {
  const int32_t Slot = L.GetParam(0);
  // The slot is checked but the transition kind is cut to its low byte: 256 becomes 0 and -1
  // becomes 255.
  if (Slot >= stTeleportErase && Slot <= stBattleEndShow)
    VekgSystem->SetTransition(static_cast<TSystemTransitionSlot>(Slot), static_cast<uint8_t>(L.GetParam(1)));
}

// The name goes to PlayMusic as it stands; unlike CmdPlaySound, this command does not test for
// MusicOff itself.
void CmdPlayMusic(S_ &, F_ &, const L_ &L) {
  TVekMusic M;
  MusicOf(M, L.Text, L.GetParam(0), L.GetParam(1), L.GetParam(2), L.GetParam(3));
  VekgSystem->PlayMusic(M, false);
}

// The parameter is passed on unchanged, without the conversion from tenths to frames that the
// screen commands make.
void CmdFadeOutMusic(S_ &, F_ &, const L_ &L) { VekgSystem->FadeOutMusic(L.GetParam(0)); }

// There is one memorised record, so memorising again replaces what CmdPlayMemorisedMusic would
// have played.
void CmdMemoriseMusic(S_ &, F_ &, const L_ &) { VekgSystem->MemorisedMusic().Assign(VekgSystem->CurrentMusic()); }

void CmdPlayMemorisedMusic(S_ &, F_ &, const L_ &) {
  // The fade-in is cleared in the memorised record itself, not just in the copy, so it stays 0 for
  // later plays until another music is memorised.
  VekgSystem->MemorisedMusic().FadeIn = 0;
  // A copy: playing replaces the current music, which may be the same record.
  TVekMusic M;
  M.Assign(VekgSystem->MemorisedMusic());
  VekgSystem->PlayMusic(M, false);
}

void CmdPlaySound(S_ &, F_ &, const L_ &L) {
  // The name MusicOff is a request to stop the sounds, and the command's volume, tempo and balance
  // are then not read.
  if (L.Text == MusicOff)
    AudioStopSounds();
  else {
    TVekSound S;
    SoundOf(S, L.Text, L.GetParam(0), L.GetParam(1), L.GetParam(2));
    VekgSystem->PlaySound(S);
  }
}

// This command and the three after it just store a flag: 0 forbids and any other value, negative
// ones included, allows.
void CmdSetTeleportAllowed(S_ &, F_ &, const L_ &L) { VekgSystem->TeleportAllowed = L.GetParam(0) != 0; }
// This is the system's flag; the EscapeAllowed of the battle entry is a separate field, set by
// CmdStartBattle for its own battle.
void CmdSetEscapeAllowed(S_ &, F_ &, const L_ &L) { VekgSystem->EscapeAllowed = L.GetParam(0) != 0; }
void CmdSetSaveAllowed(S_ &, F_ &, const L_ &L) { VekgSystem->SaveAllowed = L.GetParam(0) != 0; }
void CmdSetMenuAllowed(S_ &, F_ &, const L_ &L) { VekgSystem->MenuAllowed = L.GetParam(0) != 0; }

} // namespace

// Handlers reach the table through these lines alone, so a new system command needs its code and
// handler paired here.
void InstallSystemCommands(TCommandTable &T) {
  T.Install(ecMessageOptions, CmdMessageOptions);
  T.Install(ecMessageFace, CmdMessageFace);
  T.Install(ecChangeSystemMusic, CmdChangeSystemMusic);
  T.Install(ecChangeSystemSound, CmdChangeSystemSound);
  T.Install(ecChangeSystemGraphic, CmdChangeSystemGraphic);
  T.Install(ecChangeTransition, CmdChangeTransition);
  T.Install(ecPlayMusic, CmdPlayMusic);
  T.Install(ecFadeOutMusic, CmdFadeOutMusic);
  T.Install(ecMemoriseMusic, CmdMemoriseMusic);
  T.Install(ecPlayMemorisedMusic, CmdPlayMemorisedMusic);
  T.Install(ecPlaySound, CmdPlaySound);
  T.Install(ecSetTeleportAllowed, CmdSetTeleportAllowed);
  T.Install(ecSetEscapeAllowed, CmdSetEscapeAllowed);
  T.Install(ecSetSaveAllowed, CmdSetSaveAllowed);
  T.Install(ecSetMenuAllowed, CmdSetMenuAllowed);
}

} // namespace fbw
