// The database's system record (vehicle graphics, title and game-over
// pictures, system graphics, starting party, menu commands, system musics,
// sounds and transitions, battle-test set-up, frame overlay) and the small
// music and sound references that the map tree, event commands and the
// runtime state use too.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Catalog.h"

namespace fbw {

// A music to play; "(OFF)" means none.
class TVekMusic : public TCatalogBaseItem {
public:
  TVekMusic() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;
  // Copies the fields directly when Source is a music; does nothing otherwise.
  void Assign(TCatalogBaseItem& Source) override;
  // File names equal byte for byte, every number equal.
  bool Equals(const TVekMusic& Other) const;

  std::string FileName;
  int32_t FadeIn = 0;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;
};

// A sound to play; "(OFF)" means none.
class TVekSound : public TCatalogBaseItem {
public:
  TVekSound() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;
  void Assign(TCatalogBaseItem& Source) override;
  bool Equals(const TVekSound& Other) const;

  std::string FileName;
  int32_t Volume = 100;
  int32_t Tempo = 100;
  int32_t Balance = 50;
};

// One member of the battle-test party.
class TVekTestPlayerItem : public TCatalogItem {
public:
  explicit TVekTestPlayerItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;
  // The item id of equipment slot 0 to 4; 0 for any other slot.
  int32_t GetEquipment(int32_t Slot) const;

  int32_t HeroId = 1;
  int32_t Level = 1;
  std::array<uint16_t, 5> Equipment{};
};

class TVekTestPlayer : public TCatalogOf<TVekTestPlayerItem> {};

class TVekSystem : public TCatalogBaseItem {
public:
  TVekSystem() { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData& V, bool ForLoad) override;
  void Clear() override;
  // Adds 1 to SaveCounter, then writes the record.
  void SaveToStream(TStream& Stream) override;
  // Copies another system record field by field; the source's write counter
  // is left alone (copying is no write).
  void Assign(TCatalogBaseItem& Source) override;

  // The hero id at a 0-based index of the starting party; 0 outside the
  // count or the stored block.
  int32_t GetPartyMember(int32_t Index) const;
  // The menu command kind at a 0-based index; 0 outside the count or the stored block.
  int32_t GetMenuCommand(int32_t Index) const;
  void SetPartyMembers(const std::vector<uint16_t>& Heroes);
  void SetMenuCommands(const std::vector<uint16_t>& Kinds);

  int32_t Reserved10;
  std::string BoatSheet, ShipSheet, AirshipSheet;
  int32_t BoatIndex, ShipIndex, AirshipIndex;
  std::string TitlePicture, GameOverPicture, SystemGraphic, SystemGraphic2;
  int32_t PartyCount;
  std::vector<uint8_t> PartyHeroes; // 16-bit hero ids
  int32_t MenuCommandCount;
  std::vector<uint8_t> MenuCommands; // 16-bit menu command kinds
  TVekMusic TitleMusic, BattleMusic, BattleEndMusic, InnMusic, BoatMusic, ShipMusic, AirshipMusic, GameOverMusic;
  TVekSound CursorSound, DecisionSound, CancelSound, BuzzerSound, BattleStartSound, EscapeSound, EnemyAttackSound,
      EnemyDamageSound, HeroDamageSound, EvasionSound, EnemyDeathSound, ItemUseSound;
  uint8_t TeleportEraseTransition, TeleportShowTransition, BattleStartEraseTransition, BattleStartShowTransition,
      BattleEndEraseTransition, BattleEndShowTransition;
  int32_t WindowStyle, FontKind;
  int32_t Reserved81;
  uint8_t Reserved82;
  std::string TestBackdrop;
  TVekTestPlayer TestParty;
  int32_t SaveCounter;
  int32_t Reserved94, Reserved95;
  int32_t Reserved96 = 0; // not changed by Clear
  int32_t UsabilityByClass, Reserved98, ShowFrame;
  std::string FramePicture;
  bool MirrorAnimations;
};

// Element Index of a block of 16-bit little-endian values, when it lies
// wholly inside the block; Fallback otherwise.
int32_t Block16(const std::vector<uint8_t>& Block, int32_t Index, int32_t Fallback);

} // namespace fbw
