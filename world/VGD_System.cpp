/*
 * Holds the settings of a running game on top of the database's own: an empty file name, or 255
 * for a transition, means no override, so getters decide at each call which of the two applies and
 * setters store that mark again when given the database's value. GetField ties each save id to its
 * member, and Clear and LoadFromStream fill the members before reloading the pictures drawn from
 * them. Locked sounds are remembered by path, so a lock is given back under the name it was taken
 * with. A small view object lets the engine shell read this state while the instance lives.
 */
#include "world/VGD_System.h"

#include <algorithm>
#include <cstring>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "media/NimbraSheet.h"
#include "media/Sonarel.h"
#include "shell/GR_System.h"
#include "shell/GameMain.h"
#include "shell/ShellContext.h"
#include "world/FaceCell.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"

namespace fbw {

namespace {

// The database's system musics, sounds and transitions by slot; their own
// initial values while no database exists.
const TVekMusic &DbMusic(int32_t Index) {
  // Static because the function hands out a reference, which has to stay valid after the return.
  static const TVekMusic None;
  if (!DbSystem)
    return None;
  // Index counts from the title, one more than TSystemMusicSlot: smInn is 2 there and 3 here.
  // Callers add the 1.
  switch (Index) {
  case 0:
    return DbSystem->TitleMusic;
  case 1:
    return DbSystem->BattleMusic;
  case 2:
    return DbSystem->BattleEndMusic;
  case 3:
    return DbSystem->InnMusic;
  case 4:
    return DbSystem->BoatMusic;
  case 5:
    return DbSystem->ShipMusic;
  case 6:
    return DbSystem->AirshipMusic;
  // Slot 7, game over, lands here together with any index outside the list.
  default:
    return DbSystem->GameOverMusic;
  }
}

const TVekSound &DbSound(int32_t Slot) {
  static const TVekSound None;
  if (!DbSystem)
    return None;
  // The order must match TSystemSoundSlot, since Slot is used as the index unchecked and has to be
  // 0 to 11. The table is filled anew at each call and so follows the DbSystem of the moment.
  const TVekSound *Sounds[TVekgSystem::SoundSlots] = {
      &DbSystem->CursorSound,      &DbSystem->DecisionSound,    &DbSystem->CancelSound,
      &DbSystem->BuzzerSound,      &DbSystem->BattleStartSound, &DbSystem->EscapeSound,
      &DbSystem->EnemyAttackSound, &DbSystem->EnemyDamageSound, &DbSystem->HeroDamageSound,
      &DbSystem->EvasionSound,     &DbSystem->EnemyDeathSound,  &DbSystem->ItemUseSound};
  return *Sounds[Slot];
}

uint8_t DbTransition(int32_t Slot) {
  if (!DbSystem)
    return 0;
  // In TSystemTransitionSlot order; Slot has to be 0 to 5.
  const uint8_t Kinds[6] = {DbSystem->TeleportEraseTransition,    DbSystem->TeleportShowTransition,
                            DbSystem->BattleStartEraseTransition, DbSystem->BattleStartShowTransition,
                            DbSystem->BattleEndEraseTransition,   DbSystem->BattleEndShowTransition};
  return Kinds[Slot];
}

// Index into the twelve music records (ids 71 to 82) of the database slots
// 0 title to 7 game over.
constexpr size_t MusicIndexOfDbSlot[8] = {0, 1, 2, 3, 8, 9, 10, 11};

// From may be the same record as To, as when the current music is played again; each value is then
// simply assigned to itself.
void CopyMusic(TVekMusic &To, const TVekMusic &From) {
  To.FileName = From.FileName;
  To.FadeIn = From.FadeIn;
  To.Volume = From.Volume;
  To.Tempo = From.Tempo;
  To.Balance = From.Balance;
}

void CopySound(TVekSound &To, const TVekSound &From) {
  To.FileName = From.FileName;
  To.Volume = From.Volume;
  To.Tempo = From.Tempo;
  To.Balance = From.Balance;
}

} // namespace

// The product is taken in 64 bits and only then clamped: 1,000,000,000 entries of 4 bytes make
// 4,000,000,000, which becomes 2,147,483,647 instead of overflowing, and a negative count gives 0.
int32_t BlockBytes(int32_t Count, int32_t Width) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{Count} * Width, 0, INT32_MAX));
}

// What the engine shell reads of the system state.
class TVekgSystem::TShellView final : public TShellContext {
public:
  explicit TShellView(TVekgSystem &AOwner) : Owner(AOwner) {}
  uint8_t SceneNumber() const override { return Owner.SceneNumber; }
  // The party's place on the screen (the centre of the zoom on the map); the
  // screen's centre while no party exists.
  TPoint PartyScreenPosition() const override {
    if (!VekgParty)
      return {160, 120};
    return {VekgParty->ScreenX(), VekgParty->ScreenY()};
  }
  int32_t MessageStyle() const override { return Owner.MessageStyle; }
  bool CompactBattleWindows() const override { return DbBattle && DbBattle->WindowSize == 1; }
  // Battle layout 0 never draws translucent windows, on the map or in battle.
  bool TranslucentWindows() const override {
    return DbBattle && DbBattle->TranslucentWindows && DbBattle->Layout != 0;
  }
  TVekSystemGraphic *SystemGraphic() const override { return Owner.SystemGraphic.get(); }
  // Goes through the effective sound, so a cursor sound changed during the game is heard in the
  // shell's windows too.
  void PlayCursorSound() override { Owner.PlaySound(Owner.GetCursorSound()); }

private:
  TVekgSystem &Owner;
};

TVekgSystem::TVekgSystem()
    : SystemGraphic(std::make_unique<TVekSystemGraphic>()), FaceSheet(NewFaceSheet()),
      ShellView(std::make_unique<TShellView>(*this)) {
  SetShellContext(ShellView.get());
  // Needs SystemGraphic and FaceSheet, which the initialiser list has created by now, because
  // Clear loads pictures into both.
  Clear();
}

TVekgSystem::~TVekgSystem() {
  // Withdraws the view only if it is still the installed one; another instance may have put its
  // own in place since, and that one must stay.
  if (ShellContext() == ShellView.get())
    SetShellContext(nullptr);
  for (int32_t Slot = 0; Slot < LockedSoundSlots; ++Slot)
    UnlockSound(Slot);
}

void TVekgSystem::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  (void)ForLoad;
  static const char *const MusicNames[12] = {"TitleMusic",        "BattleMusic",    "BattleEndMusic",
                                             "InnMusic",          "CurrentMusic",   "MusicBeforeVehicle",
                                             "MusicBeforeBattle", "MemorisedMusic", "BoatMusic",
                                             "ShipMusic",         "AirshipMusic",   "GameOverMusic"};
  static const char *const SoundNames[SoundSlots] = {
      "CursorSound",      "DecisionSound", "CancelSound",      "BuzzerSound",
      "BattleStartSound", "EscapeSound",   "EnemyAttackSound", "EnemyDamageSound",
      "HeroDamageSound",  "EvasionSound",  "EnemyDeathSound",  "ItemUseSound"};
  static const char *const TransitionNames[6] = {"TeleportEraseTransition",    "TeleportShowTransition",
                                                 "BattleStartEraseTransition", "BattleStartShowTransition",
                                                 "BattleEndEraseTransition",   "BattleEndShowTransition"};
  // The id minus 71 picks both the name and the record: id 75 gives entry 4, the current music.
  // Name table and array therefore have to keep the same order.
  if (FieldId >= 71 && FieldId <= 82) {
    VarData.BindRecord(MusicNames[FieldId - 71], &Musics[static_cast<size_t>(FieldId - 71)]);
    return;
  }
  // Same scheme from 91 on: id 94 is entry 3, the buzzer.
  if (FieldId >= 91 && FieldId <= 102) {
    VarData.BindRecord(SoundNames[FieldId - 91], &Sounds[static_cast<size_t>(FieldId - 91)]);
    return;
  }
  // Each transition is a single byte, bound as a block: id 113 is entry 2, the erase at battle
  // start.
  if (FieldId >= 111 && FieldId <= 116) {
    VarData.BindBlock(TransitionNames[FieldId - 111], &Transitions[static_cast<size_t>(FieldId - 111)]);
    return;
  }
  switch (FieldId) {
  case 1:
    VarData.BindBlock("SceneNumber", &SceneNumber);
    break;
  case 11:
    VarData.BindInteger("FrameCount", &FrameCount, 0);
    break;
  case 21:
    VarData.BindString("SystemGraphicName", &SystemGraphicName, true);
    break;
  case 22:
    VarData.BindInteger("WindowStyle", &WindowStyle, 0);
    break;
  case 23:
    VarData.BindInteger("FontKind", &FontKind, 0);
    break;
  case 31:
    VarData.BindInteger("SwitchCount", &SwitchCount, 0);
    break;
  case 32:
    // The size is worked out from SwitchCount at this very call, so the count of id 31 has to be
    // in place before id 32 is asked for.
    VarData.BindGrowableBlock("Switches", &Switches, BlockBytes(SwitchCount, 1));
    break;
  case 33:
    VarData.BindInteger("VariableCount", &VariableCount, 0);
    break;
  case 34:
    // Four bytes per variable, again from the count of the moment: 10 variables make a block of 40
    // bytes.
    VarData.BindGrowableBlock("Variables", &Variables, BlockBytes(VariableCount, 4), 4);
    break;
  case 41:
    VarData.BindInteger("MessageStyle", &MessageStyle, 0);
    break;
  case 42:
    // The 2 is also the value Clear gives; the same goes for the 1 of LastSaveSlot and the true of
    // the four permissions.
    VarData.BindInteger("MessagePosition", &MessagePosition, 2);
    break;
  case 43:
    VarData.BindBoolean("MessageAvoidHero", &MessageAvoidHero, true);
    break;
  case 44:
    VarData.BindBoolean("KeepEventsMoving", &KeepEventsMoving, false);
    break;
  case 51:
    VarData.BindString("FaceName", &FaceName, true);
    break;
  case 52:
    VarData.BindInteger("FaceIndex", &FaceIndex, 0);
    break;
  case 53:
    VarData.BindInteger("FaceRight", &FaceRight, 0);
    break;
  case 54:
    VarData.BindBoolean("FaceFlipped", &FaceFlipped, false);
    break;
  case 55:
    VarData.BindBoolean("FaceShown", &FaceShown, false);
    break;
  case 61:
    VarData.BindBoolean("MusicStopped", &MusicStopped, false);
    break;
  case 121:
    VarData.BindBoolean("TeleportAllowed", &TeleportAllowed, true);
    break;
  case 122:
    VarData.BindBoolean("EscapeAllowed", &EscapeAllowed, true);
    break;
  case 123:
    VarData.BindBoolean("SaveAllowed", &SaveAllowed, true);
    break;
  case 124:
    VarData.BindBoolean("MenuAllowed", &MenuAllowed, true);
    break;
  case 125:
    VarData.BindString("BattleBackground", &BattleBackground, true);
    break;
  case 131:
    VarData.BindInteger("SaveCount", &SaveCount, 0);
    break;
  case 132:
    VarData.BindInteger("LastSaveSlot", &LastSaveSlot, 1);
    break;
  case 140:
    VarData.BindBoolean("BattleWaitMode", &BattleWaitMode, false);
    break;
  // An id not listed binds nothing and leaves VarData as it came.
  default:
    break;
  }
}

void TVekgSystem::Clear() {
  SceneNumber = 0;
  FrameCount = 0;
  SystemGraphicName.clear();
  WindowStyle = FontKind = 0;
  // Counts and blocks are emptied together, since the getters and setters check an id against
  // both.
  SwitchCount = VariableCount = 0;
  Switches.clear();
  Variables.clear();
  MessageStyle = 0;
  MessagePosition = 2;
  MessageAvoidHero = true;
  KeepEventsMoving = false;
  FaceName.clear();
  FaceIndex = FaceRight = 0;
  FaceFlipped = FaceShown = false;
  MusicStopped = false;
  for (size_t I = 0; I < Musics.size(); ++I) {
    Musics[I].Clear();
    // The overrides stand for the database's while their name is empty; the
    // four remembered musics keep the record's own "(OFF)".
    if (I < 4 || I > 7)
      Musics[I].FileName.clear();
  }
  for (TVekSound &Sound : Sounds) {
    Sound.Clear();
    // Emptied after the record's own Clear, because GetSystemSound takes only an empty name as the
    // sign to use the database's sound.
    Sound.FileName.clear();
  }
  Transitions.fill(255);
  TeleportAllowed = EscapeAllowed = SaveAllowed = MenuAllowed = true;
  BattleBackground.clear();
  SaveCount = 0;
  LastSaveSlot = 1;
  BattleWaitMode = false;
  // These three come last because they read the fields reset above: with the overrides gone they
  // take the database's graphic and sounds, and the face is refreshed with an empty name.
  ReloadSystemGraphic();
  LockSystemSounds();
  RefreshFace();
}

void TVekgSystem::LoadFromStream(TStream &Stream) {
  try {
    TCatalogBaseItem::LoadFromStream(Stream);
  } catch (...) {
    // A read that breaks off midway may have set a count without its block, so the counts are cut
    // here too before the exception goes on to the caller. The pictures are not reloaded in that
    // case.
    CutCountsToBlocks();
    throw;
  }
  CutCountsToBlocks();
  // The names have just come from the record, while the pictures in memory still belong to the
  // state before it.
  ReloadSystemGraphic();
  RefreshFace();
}

// A damaged record may claim more switches or variables than it stores:
// the counts are cut to the stored blocks (whose missing entries read as 0
// anyway), so writing the record again never copies bytes that are not there.
void TVekgSystem::CutCountsToBlocks() {
  // A count of 500 with 120 stored bytes becomes 120; a negative one becomes 0.
  SwitchCount = std::clamp<int32_t>(SwitchCount, 0, static_cast<int32_t>(Switches.size()));
  // The other direction: a count of 100 with 120 stored bytes drops the last 20, so that count and
  // block agree afterwards.
  Switches.resize(static_cast<size_t>(SwitchCount));
  // Only whole variables count: 10 stored bytes hold 2, and the resize below drops the 2 bytes
  // left over.
  VariableCount = std::clamp<int32_t>(VariableCount, 0, static_cast<int32_t>(Variables.size() / 4));
  Variables.resize(static_cast<size_t>(VariableCount) * 4);
}

// ---- switches and variables ----

uint8_t TVekgSystem::GetSwitch(int32_t Id) const {
  // Checked against the count and the block, as the two can differ while a record is being read.
  if (Id < 1 || Id > SwitchCount || static_cast<size_t>(Id) > Switches.size())
    return 0;
  return Switches[static_cast<size_t>(Id) - 1];
}

void TVekgSystem::SetSwitch(int32_t Id, uint8_t Value) {
  if (Id < 1)
    return;
  // Writing past the end enlarges the array: with 10 switches, setting number 25 makes 25 of them,
  // and 11 to 24 read as 0. The maximum keeps a larger count from shrinking when only the block is
  // short.
  if (Id > SwitchCount || static_cast<size_t>(Id) > Switches.size())
    SetSwitchCount(std::max(Id, SwitchCount));
  Switches[static_cast<size_t>(Id) - 1] = Value;
}

void TVekgSystem::SetSwitchCount(int32_t N) {
  // A negative count is taken as 0. A smaller count than before drops the switches at the end for
  // good; raising it again brings them back as 0.
  N = std::max(0, N);
  SwitchCount = N;
  Switches.resize(static_cast<size_t>(N), 0);
}

int32_t TVekgSystem::GetVariable(int32_t Id) const {
  if (Id < 1 || Id > VariableCount || static_cast<size_t>(Id) * 4 > Variables.size())
    return 0;
  int32_t Value;
  // The values lie in a byte vector, so they are copied out rather than read through an integer
  // pointer. Variable 3 takes bytes 8 to 11.
  std::memcpy(&Value, Variables.data() + (static_cast<size_t>(Id) - 1) * 4, 4);
  return Value;
}

void TVekgSystem::SetVariable(int32_t Id, int32_t Value) {
  if (Id < 1)
    return;
  // Grows as SetSwitch does: with 5 variables, setting number 8 makes a block of 32 bytes, with 6
  // and 7 at 0.
  if (Id > VariableCount || static_cast<size_t>(Id) * 4 > Variables.size())
    SetVariableCount(std::max(Id, VariableCount));
  std::memcpy(Variables.data() + (static_cast<size_t>(Id) - 1) * 4, &Value, 4);
}

void TVekgSystem::SetVariableCount(int32_t N) {
  N = std::max(0, N);
  VariableCount = N;
  Variables.resize(static_cast<size_t>(N) * 4, 0);
}

// ---- music and sound ----

std::string TVekgSystem::GetMusicPath(const std::string &Name) {
  return FindAsset(Name, "Music", MusicExtensions);
}

std::string TVekgSystem::GetSoundPath(const std::string &Name) {
  return FindAsset(Name, "Sound", SoundExtensions);
}

void TVekgSystem::PlayMusic(const TVekMusic &Music, bool Force) {
  // The same music already playing is not started again; only its volume, tempo and balance are
  // applied below. It does start anew when forced, or after a fade-out or stop, which leave the
  // name in CurrentMusic.
  if (Force || MusicStopped || CurrentMusic().FileName != Music.FileName) {
    if (Music.FileName != MusicOff) {
      AudioPlayMusic(GetMusicPath(Music.FileName).c_str());
      AudioFadeInMusic(Music.FadeIn);
    } else {
      AudioStopMusic();
    }
  }
  AudioSetMusicVolume(Music.Volume);
  AudioSetMusicTempo(Music.Tempo);
  AudioSetMusicBalance(Music.Balance);
  // Must follow the comparison above, which needs the previous name. "(OFF)" is recorded like any
  // other name, so asking for it twice stops the player only once unless forced.
  CopyMusic(CurrentMusic(), Music);
  // Without this reset the next call for the same music would start it from the beginning.
  MusicStopped = false;
  // The time spent opening the file does not count as lag.
  if (GameDisplay)
    GameDisplay->ResetTiming();
}

void TVekgSystem::FadeOutMusic(int32_t Milliseconds) {
  // A fade-out already under way is not begun again, and a stopped music is not faded.
  if (MusicStopped)
    return;
  AudioFadeOutMusic(Milliseconds);
  // Set as soon as the fade begins, not when it ends, so a PlayMusic during the fade starts the
  // music again even under the same name.
  MusicStopped = true;
}

void TVekgSystem::StopMusic() {
  AudioStopMusic();
  // CurrentMusic keeps its record; this flag alone tells PlayMusic that the same name has to be
  // started again.
  MusicStopped = true;
}

void TVekgSystem::PlaySound(const TVekSound &Sound) {
  // Sounds use the same "(OFF)" name as musics for silence.
  if (Sound.FileName == MusicOff)
    return;
  AudioPlaySound(GetSoundPath(Sound.FileName).c_str(), Sound.Volume, Sound.Tempo, Sound.Balance);
}

void TVekgSystem::LockSound(int32_t Slot) {
  std::string Path = GetSoundPath(GetSystemSound(static_cast<TSystemSoundSlot>(Slot)).FileName);
  // The path is kept only when the lock succeeded, so UnlockSound later gives back just what was
  // really taken.
  if (AudioLockSound(Path.c_str()))
    LockedSounds[static_cast<size_t>(Slot)] = Path;
}

void TVekgSystem::UnlockSound(int32_t Slot) {
  // A reference, so that clearing it below marks the slot itself as free and a second unlock does
  // nothing. The stored path is used because the effective sound may have changed since the lock.
  std::string &Path = LockedSounds[static_cast<size_t>(Slot)];
  if (Path.empty())
    return;
  AudioUnlockSound(Path.c_str());
  Path.clear();
}

// Each reset unlocks what the previous one locked before locking anew, so
// resets never use up the sound slots. After a movie the wave player is a
// new one: the slots the old one held locked are empty and no name finds
// them, so they are freed as well.
void TVekgSystem::LockSystemSounds() {
  for (int32_t Slot = 0; Slot < LockedSoundSlots; ++Slot)
    UnlockSound(Slot);
  AudioUnlockEmptySlots();
  for (int32_t Slot = 0; Slot < LockedSoundSlots; ++Slot)
    LockSound(Slot);
}

// ---- overrides ----

TVekMusic &TVekgSystem::MusicOverride(TSystemMusicSlot Slot) {
  // The slot numbers start at battle while the table starts at title, hence the 1: smBoat is 3,
  // table entry 4 is 8, and Musics[8] is the boat's record. The table skips the remembered musics
  // at 4 to 7.
  return Musics[MusicIndexOfDbSlot[static_cast<size_t>(Slot) + 1]];
}

const TVekMusic &TVekgSystem::MusicOverride(TSystemMusicSlot Slot) const {
  return Musics[MusicIndexOfDbSlot[static_cast<size_t>(Slot) + 1]];
}

const TVekMusic &TVekgSystem::GetTitleMusic() const {
  return Musics[0].FileName.empty() ? DbMusic(0) : Musics[0];
}

const TVekMusic &TVekgSystem::GetSystemMusic(TSystemMusicSlot Slot) const {
  const TVekMusic &Override = MusicOverride(Slot);
  // Only an empty name falls back to the database. An override named "(OFF)" is a real one and
  // means silence.
  return Override.FileName.empty() ? DbMusic(Slot + 1) : Override;
}

const TVekMusic &TVekgSystem::GetBattleMusic() const {
  return GetSystemMusic(smBattle);
}
const TVekMusic &TVekgSystem::GetBattleEndMusic() const {
  return GetSystemMusic(smBattleEnd);
}
const TVekMusic &TVekgSystem::GetInnMusic() const {
  return GetSystemMusic(smInn);
}
const TVekMusic &TVekgSystem::GetBoatMusic() const {
  return GetSystemMusic(smBoat);
}
const TVekMusic &TVekgSystem::GetShipMusic() const {
  return GetSystemMusic(smShip);
}
const TVekMusic &TVekgSystem::GetAirshipMusic() const {
  return GetSystemMusic(smAirship);
}
const TVekMusic &TVekgSystem::GetGameOverMusic() const {
  return GetSystemMusic(smGameOver);
}

void TVekgSystem::SetSystemMusic(TSystemMusicSlot Slot, const TVekMusic &Music) {
  // An enum parameter can carry any number cast to it, so the range is checked before it becomes
  // an array index.
  if (Slot < smBattle || Slot > smGameOver)
    return;
  TVekMusic &Override = MusicOverride(Slot);
  // Setting the database's own music removes the override, so the slot follows the database again.
  if (Music.Equals(DbMusic(Slot + 1))) {
    Override.Clear();
    Override.FileName.clear();
  } else {
    CopyMusic(Override, Music);
  }
}

const TVekSound &TVekgSystem::GetSystemSound(TSystemSoundSlot Slot) const {
  const TVekSound &Override = Sounds[static_cast<size_t>(Slot)];
  return Override.FileName.empty() ? DbSound(Slot) : Override;
}

void TVekgSystem::SetSystemSound(TSystemSoundSlot Slot, const TVekSound &Sound) {
  if (Slot < ssCursor || Slot > ssItemUse)
    return;
  // The locked slots are the first four, cursor to buzzer; the later ones are never locked here.
  bool Locked = Slot < LockedSoundSlots;
  // What this state locked for the slot is unlocked, which after a load may
  // differ from the effective sound of the moment.
  if (Locked)
    UnlockSound(Slot);
  TVekSound &Override = Sounds[static_cast<size_t>(Slot)];
  if (Sound.Equals(DbSound(Slot))) {
    Override.Clear();
    Override.FileName.clear();
  } else {
    CopySound(Override, Sound);
  }
  // Has to follow the change of the override, since LockSound looks up the effective sound.
  if (Locked)
    LockSound(Slot);
}

uint8_t TVekgSystem::GetTransition(TSystemTransitionSlot Slot) const {
  uint8_t Override = Transitions[static_cast<size_t>(Slot)];
  return Override != 255 ? Override : DbTransition(Slot);
}

void TVekgSystem::SetTransition(TSystemTransitionSlot Slot, uint8_t Kind) {
  if (Slot < stTeleportErase || Slot > stBattleEndShow)
    return;
  // With 3 in the database, setting 3 stores 255 and setting 4 stores 4. A Kind of 255 itself
  // therefore always reads back as the database's transition.
  Transitions[static_cast<size_t>(Slot)] = Kind == DbTransition(Slot) ? 255 : Kind;
}

// ---- system graphic ----

void TVekgSystem::SetSystemGraphic(const std::string &Name, int32_t AWindowStyle, int32_t AFontKind) {
  std::string DbName = DbSystem ? DbSystem->SystemGraphic : std::string();
  int32_t DbStyle = DbSystem ? DbSystem->WindowStyle : 0;
  int32_t DbFont = DbSystem ? DbSystem->FontKind : 0;
  // The three settings form one override: if only the font differs, name and style are stored as
  // well, because the getters go by the stored name alone to decide for all three.
  if (Name != DbName || AWindowStyle != DbStyle || AFontKind != DbFont) {
    SystemGraphicName = Name;
    WindowStyle = AWindowStyle;
    FontKind = AFontKind;
  } else {
    SystemGraphicName.clear();
    WindowStyle = FontKind = 0;
  }
  ReloadSystemGraphic();
}

std::string TVekgSystem::GetSystemGraphicName() const {
  if (!SystemGraphicName.empty())
    return SystemGraphicName;
  return DbSystem ? DbSystem->SystemGraphic : std::string();
}

int32_t TVekgSystem::GetWindowStyle() const {
  // The stored style counts only together with a stored graphic name; a style of 0 is thus a valid
  // override.
  if (!SystemGraphicName.empty())
    return WindowStyle;
  return DbSystem ? DbSystem->WindowStyle : 0;
}

int32_t TVekgSystem::GetFontKind() const {
  if (!SystemGraphicName.empty())
    return FontKind;
  return DbSystem ? DbSystem->FontKind : 0;
}

void TVekgSystem::ReloadSystemGraphic() {
  // The second graphic and the frame have no override and come from the database alone.
  std::string Name2 = DbSystem ? DbSystem->SystemGraphic2 : std::string();
  std::string Frame = DbSystem ? DbSystem->FramePicture : std::string();
  SystemGraphic->LoadGraphics(
      GetSystemGraphicName(), Name2, Frame, [](const std::string &Folder, const std::string &Name) {
        // An empty name yields an empty path without any search.
        return Name.empty() ? std::string() : FindAsset(Name, Folder, ImageExtensions);
      });
  // Style and font are read through the getters, so they come from the same side, override or
  // database, as the graphic just loaded.
  SystemGraphic->TiledBackground = GetWindowStyle();
  SystemGraphic->SetFontKind(GetFontKind() != 0);
}

// ---- face ----

void TVekgSystem::RefreshFace() {
  // The face fields are public and writing them does not touch the sheet: after a change of name,
  // index or flip this has to be called. FaceRight plays no part in the loading.
  LoadFaceCell(*FaceSheet, FaceName, FaceIndex, FaceFlipped);
}

} // namespace fbw
