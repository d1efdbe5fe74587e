// The party as a whole: its members in order with their face pictures, the
// inventory, the gold, the two count-down timers and the battle, turn and
// step counters. It also decides whether an item can be used in the current
// scene and answers the party-wide averages a battle needs. One instance,
// VekgPartyInfo, lives in the runtime-state root and is save section 109.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Catalog.h"

namespace fbw {

class TNimbraSheet;
class TVekgPlayerItem;

class TVekgPartyInfo : public TCatalogBaseItem {
public:
  static constexpr int32_t MaxMembers = 4;
  static constexpr int32_t MaxItemCount = 99;
  static constexpr int32_t MaxGold = 999999;
  static constexpr int32_t MaxTimerFrames = 359999;

  TVekgPartyInfo();
  ~TVekgPartyInfo() override;

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  void LoadFromStream(TStream &Stream) override;

  // Members.
  int32_t GetMemberCount() const { return MemberCount; }
  int32_t GetMemberId(int32_t Slot) const;
  // The hero record of a slot; nullptr outside the party.
  TVekgPlayerItem *GetMember(int32_t Slot) const;
  bool HasMember(int32_t HeroId) const;
  void AddMember(int32_t HeroId);
  void RemoveMember(int32_t HeroId);
  void RefreshFace(int32_t Slot);
  TNimbraSheet *GetFaceSheet(int32_t Slot) const;
  void DrawFace(int32_t Slot, int32_t X, int32_t Y) const;

  // Inventory.
  int32_t GetInventorySize() const { return ItemCount; }
  int32_t GetItemId(int32_t Index) const;
  int32_t GetItemCountAt(int32_t Index) const;
  int32_t GetItemUsesAt(int32_t Index) const;
  int32_t GetItemCount(int32_t ItemId) const;
  int32_t GetEquippedCount(int32_t ItemId) const;
  bool HasItem(int32_t ItemId) const;
  void AddItem(int32_t ItemId, int32_t N);
  void RemoveItem(int32_t ItemId, int32_t N);
  void UseItemOnce(int32_t ItemId);
  bool CanUseItem(int32_t ItemId) const;

  // Gold.
  int32_t GetGold() const { return Gold; }
  void GainGold(int32_t N);
  void LoseGold(int32_t N);

  // Timers: Which 0 is timer 1, any other value timer 2.
  void SetTimer(int32_t Which, int32_t Seconds);
  void StartTimer(int32_t Which, bool Visible, bool InBattle);
  void StopTimer(int32_t Which);
  int32_t GetTimerFrames(int32_t Which) const;
  bool IsTimerRunning(int32_t Which) const;
  bool IsTimerVisible(int32_t Which) const;
  bool IsTimerInBattle(int32_t Which) const;
  int32_t GetTimer1Seconds() const { return Timer1Frames / 60; }
  int32_t GetTimer2Seconds() const { return Timer2Frames / 60; }
  // One frame of both timers; InBattle counts only the timers that run in battle.
  void UpdateTimers(bool InBattle = false);

  // Counters.
  void CountBattle() { ++BattleCount; }
  void CountVictory() { ++VictoryCount; }
  void CountDefeat() { ++DefeatCount; }
  void CountEscape() { ++EscapeCount; }
  void CountTurn() { ++TurnCount; }
  void CountStep() { ++StepCount; }
  void ResetTurns() { TurnCount = 0; }
  bool IsTurnPattern(int32_t Every, int32_t First) const;
  int32_t GetBattleCount() const { return BattleCount; }
  int32_t GetVictoryCount() const { return VictoryCount; }
  int32_t GetDefeatCount() const { return DefeatCount; }
  int32_t GetEscapeCount() const { return EscapeCount; }
  int32_t GetTurnCount() const { return TurnCount; }
  int32_t GetStepCount() const { return StepCount; }

  // Averages for the battle.
  int32_t AverageAgility() const;
  int32_t AverageLevel() const;
  int32_t HpSpLossPercent() const;

private:
  struct TTimer {
    int32_t *Frames;
    bool *Running;
    bool *Visible;
    bool *InBattle;
  };
  TTimer Timer(int32_t Which);
  void SetMemberCount(int32_t N);
  void SetItemCount(int32_t N);
  void RemoveItemAt(int32_t Index);
  void Normalise();

  int32_t MemberCount = 0;
  std::vector<uint8_t> Members; // 16-bit hero ids, little-endian
  int32_t ItemCount = 0;
  std::vector<uint8_t> ItemIds;    // 16-bit item ids, little-endian, ascending
  std::vector<uint8_t> ItemCounts; // one byte per entry
  std::vector<uint8_t> ItemUses;   // one byte per entry
  int32_t Gold = 0;
  std::array<std::unique_ptr<TNimbraSheet>, MaxMembers> FaceSheets;
  int32_t Timer1Frames = 0;
  bool Timer1Running = false;
  bool Timer1Visible = false;
  bool Timer1InBattle = false;
  int32_t Timer2Frames = 0;
  bool Timer2Running = false;
  bool Timer2Visible = false;
  bool Timer2InBattle = false;
  int32_t BattleCount = 0;
  int32_t DefeatCount = 0;
  int32_t EscapeCount = 0;
  int32_t VictoryCount = 0;
  int32_t TurnCount = 0;
  int32_t StepCount = 0;
};

} // namespace fbw
