// The system state of a game in progress: the scene number the main loop
// switches on, the frame counter, switches and variables, the message
// options and face, the game's overrides of the database's system graphic,
// musics, sounds and transitions, the remembered musics, the permissions and
// the save counters. It is the one place that starts music and system
// sounds. One instance, VekgSystem, lives in the runtime-state root and is
// save section 101; it owns the system graphic.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/VD_System.h"

namespace fbw {

class TNimbraSheet;
class TVekSystemGraphic;

// The system musics an event may change (there is no setter for the title music).
enum TSystemMusicSlot : int32_t {
  smBattle = 0,
  smBattleEnd = 1,
  smInn = 2,
  smBoat = 3,
  smShip = 4,
  smAirship = 5,
  smGameOver = 6,
};

enum TSystemSoundSlot : int32_t {
  ssCursor = 0,
  ssDecision,
  ssCancel,
  ssBuzzer,
  ssBattleStart,
  ssEscape,
  ssEnemyAttack,
  ssEnemyDamaged,
  ssHeroDamaged,
  ssEvasion,
  ssEnemyDeath,
  ssItemUse,
};

enum TSystemTransitionSlot : int32_t {
  stTeleportErase = 0,
  stTeleportShow,
  stBattleStartErase,
  stBattleStartShow,
  stBattleEndErase,
  stBattleEndShow,
};

inline constexpr const char *MusicOff = "(OFF)";

// The bytes a growable block of Count entries of Width bytes writes, for
// any stored count (a damaged one may be negative or huge).
int32_t BlockBytes(int32_t Count, int32_t Width);

class TVekgSystem : public TCatalogBaseItem {
public:
  static constexpr int32_t SoundSlots = 12;
  static constexpr int32_t LockedSoundSlots = 4;

  TVekgSystem();
  ~TVekgSystem() override;

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // The record, then the system graphic and the face loaded again; the
  // sound locks are not renewed.
  void LoadFromStream(TStream &Stream) override;

  // Switches and variables, ids from 1; 0 outside the arrays.
  uint8_t GetSwitch(int32_t Id) const;
  void SetSwitch(int32_t Id, uint8_t Value);
  void SetSwitchCount(int32_t N);
  int32_t GetSwitchCount() const { return SwitchCount; }
  int32_t GetVariable(int32_t Id) const;
  void SetVariable(int32_t Id, int32_t Value);
  void SetVariableCount(int32_t N);
  int32_t GetVariableCount() const { return VariableCount; }

  // Music and sound.
  void PlayMusic(const TVekMusic &Music, bool Force = false);
  void FadeOutMusic(int32_t Milliseconds);
  void StopMusic();
  void PlaySound(const TVekSound &Sound);
  static std::string GetMusicPath(const std::string &Name);
  static std::string GetSoundPath(const std::string &Name);
  // Locks the effective cursor, decision, cancel and buzzer sounds, first
  // unlocking the ones this state locked before.
  void LockSystemSounds();

  // Effective system musics: the override when set, else the database's.
  const TVekMusic &GetTitleMusic() const;
  const TVekMusic &GetBattleMusic() const;
  const TVekMusic &GetBattleEndMusic() const;
  const TVekMusic &GetInnMusic() const;
  const TVekMusic &GetBoatMusic() const;
  const TVekMusic &GetShipMusic() const;
  const TVekMusic &GetAirshipMusic() const;
  const TVekMusic &GetGameOverMusic() const;
  const TVekMusic &GetSystemMusic(TSystemMusicSlot Slot) const;
  void SetSystemMusic(TSystemMusicSlot Slot, const TVekMusic &Music);
  void SetBattleMusic(const TVekMusic &M) { SetSystemMusic(smBattle, M); }
  void SetBattleEndMusic(const TVekMusic &M) { SetSystemMusic(smBattleEnd, M); }
  void SetInnMusic(const TVekMusic &M) { SetSystemMusic(smInn, M); }
  void SetBoatMusic(const TVekMusic &M) { SetSystemMusic(smBoat, M); }
  void SetShipMusic(const TVekMusic &M) { SetSystemMusic(smShip, M); }
  void SetAirshipMusic(const TVekMusic &M) { SetSystemMusic(smAirship, M); }
  void SetGameOverMusic(const TVekMusic &M) { SetSystemMusic(smGameOver, M); }

  // Effective system sounds.
  const TVekSound &GetSystemSound(TSystemSoundSlot Slot) const;
  void SetSystemSound(TSystemSoundSlot Slot, const TVekSound &Sound);
  const TVekSound &GetCursorSound() const { return GetSystemSound(ssCursor); }
  const TVekSound &GetDecisionSound() const { return GetSystemSound(ssDecision); }
  const TVekSound &GetCancelSound() const { return GetSystemSound(ssCancel); }
  const TVekSound &GetBuzzerSound() const { return GetSystemSound(ssBuzzer); }
  const TVekSound &GetBattleStartSound() const { return GetSystemSound(ssBattleStart); }
  const TVekSound &GetEscapeSound() const { return GetSystemSound(ssEscape); }
  const TVekSound &GetEnemyAttackSound() const { return GetSystemSound(ssEnemyAttack); }
  const TVekSound &GetEnemyDamagedSound() const { return GetSystemSound(ssEnemyDamaged); }
  const TVekSound &GetHeroDamagedSound() const { return GetSystemSound(ssHeroDamaged); }
  const TVekSound &GetEvasionSound() const { return GetSystemSound(ssEvasion); }
  const TVekSound &GetEnemyDeathSound() const { return GetSystemSound(ssEnemyDeath); }
  const TVekSound &GetItemUseSound() const { return GetSystemSound(ssItemUse); }
  void SetCursorSound(const TVekSound &S) { SetSystemSound(ssCursor, S); }
  void SetDecisionSound(const TVekSound &S) { SetSystemSound(ssDecision, S); }
  void SetCancelSound(const TVekSound &S) { SetSystemSound(ssCancel, S); }
  void SetBuzzerSound(const TVekSound &S) { SetSystemSound(ssBuzzer, S); }
  void SetBattleStartSound(const TVekSound &S) { SetSystemSound(ssBattleStart, S); }
  void SetEscapeSound(const TVekSound &S) { SetSystemSound(ssEscape, S); }
  void SetEnemyAttackSound(const TVekSound &S) { SetSystemSound(ssEnemyAttack, S); }
  void SetEnemyDamagedSound(const TVekSound &S) { SetSystemSound(ssEnemyDamaged, S); }
  void SetHeroDamagedSound(const TVekSound &S) { SetSystemSound(ssHeroDamaged, S); }
  void SetEvasionSound(const TVekSound &S) { SetSystemSound(ssEvasion, S); }
  void SetEnemyDeathSound(const TVekSound &S) { SetSystemSound(ssEnemyDeath, S); }
  void SetItemUseSound(const TVekSound &S) { SetSystemSound(ssItemUse, S); }

  // Effective transitions (TTransitionKind).
  uint8_t GetTransition(TSystemTransitionSlot Slot) const;
  void SetTransition(TSystemTransitionSlot Slot, uint8_t Kind);
  uint8_t GetTeleportEraseTransition() const { return GetTransition(stTeleportErase); }
  uint8_t GetTeleportShowTransition() const { return GetTransition(stTeleportShow); }
  uint8_t GetBattleStartEraseTransition() const { return GetTransition(stBattleStartErase); }
  uint8_t GetBattleStartShowTransition() const { return GetTransition(stBattleStartShow); }
  uint8_t GetBattleEndEraseTransition() const { return GetTransition(stBattleEndErase); }
  uint8_t GetBattleEndShowTransition() const { return GetTransition(stBattleEndShow); }

  // System graphic.
  void SetSystemGraphic(const std::string &Name, int32_t AWindowStyle, int32_t AFontKind);
  std::string GetSystemGraphicName() const;
  int32_t GetWindowStyle() const;
  int32_t GetFontKind() const;
  void ReloadSystemGraphic();
  TVekSystemGraphic &GetSystemGraphic() { return *SystemGraphic; }

  // Message face.
  void RefreshFace();
  bool IsFaceShown() const { return !FaceName.empty() && FaceShown; }
  TNimbraSheet &GetFaceSheet() { return *FaceSheet; }

  // The remembered musics.
  TVekMusic &CurrentMusic() { return Musics[4]; }
  TVekMusic &MusicBeforeVehicle() { return Musics[5]; }
  TVekMusic &MusicBeforeBattle() { return Musics[6]; }
  TVekMusic &MemorisedMusic() { return Musics[7]; }

  // The sound paths this state holds locked, by slot (empty: none).
  const std::array<std::string, LockedSoundSlots> &GetLockedSounds() const { return LockedSounds; }

  uint8_t SceneNumber = 0;
  int32_t FrameCount = 0;
  std::string SystemGraphicName;
  int32_t WindowStyle = 0;
  int32_t FontKind = 0;
  int32_t MessageStyle = 0;
  int32_t MessagePosition = 2;
  bool MessageAvoidHero = true;
  bool KeepEventsMoving = false;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t FaceRight = 0;
  bool FaceFlipped = false;
  bool FaceShown = false;
  bool MusicStopped = false;
  bool TeleportAllowed = true;
  bool EscapeAllowed = true;
  bool SaveAllowed = true;
  bool MenuAllowed = true;
  std::string BattleBackground;
  int32_t SaveCount = 0;
  int32_t LastSaveSlot = 1;
  bool BattleWaitMode = false;

private:
  TVekMusic &MusicOverride(TSystemMusicSlot Slot);
  const TVekMusic &MusicOverride(TSystemMusicSlot Slot) const;
  void CutCountsToBlocks();
  void LockSound(int32_t Slot);
  void UnlockSound(int32_t Slot);

  int32_t SwitchCount = 0;
  std::vector<uint8_t> Switches;
  int32_t VariableCount = 0;
  std::vector<uint8_t> Variables;
  // Ids 71 to 82 in id order: title, battle, battle end, inn, the four
  // remembered musics, boat, ship, airship, game over.
  std::array<TVekMusic, 12> Musics;
  // Ids 91 to 102 in TSystemSoundSlot order.
  std::array<TVekSound, SoundSlots> Sounds;
  // Ids 111 to 116; 255 stands for the database's.
  std::array<uint8_t, 6> Transitions{};
  std::unique_ptr<TVekSystemGraphic> SystemGraphic;
  std::unique_ptr<TNimbraSheet> FaceSheet;
  std::array<std::string, LockedSoundSlots> LockedSounds;
  class TShellView;
  std::unique_ptr<TShellView> ShellView;
};

} // namespace fbw
