// Small helpers the menu's screens share: vocabulary words, the system
// sounds, the keys pressed this frame, hero records and number formatting.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Vocabulary.h"
#include "shell/GameMain.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::menu {

// Gives the menu's screens access to the game's global objects without null checks of their own:
// where the object behind a helper is missing, it yields an empty word, silence, 0 or null. The
// direction and key constants are separate bits, so one mask can hold several keys.
inline constexpr uint32_t DownBit = 1, LeftBit = 2, RightBit = 4, UpBit = 8, DecisionBit = 16, CancelBit = 32;

inline const std::string &Term(int32_t Id) {
  static const std::string None;
  return DbVocabulary ? DbVocabulary->Term(Id) : None;
}

// Takes the getter as a member pointer and calls it only after the null check, so the four
// wrappers below need none.
inline void Sound(const TVekSound &(TVekgSystem::*Getter)() const) {
  if (VekgSystem)
    VekgSystem->PlaySound((VekgSystem->*Getter)());
}
inline void Decision() { Sound(&TVekgSystem::GetDecisionSound); }
inline void Cancel() { Sound(&TVekgSystem::GetCancelSound); }
inline void Buzzer() { Sound(&TVekgSystem::GetBuzzerSound); }
inline void Cursor() { Sound(&TVekgSystem::GetCursorSound); }

inline uint32_t Pressed() { return GameInput ? static_cast<uint32_t>(GameInput->Pressed) : 0; }

inline TVekgPlayerItem *Hero(int32_t Id) { return Id > 0 && VekgPlayer ? VekgPlayer->FindById(Id) : nullptr; }
inline int32_t MemberCount() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }
inline TVekgPlayerItem *Member(int32_t Slot) { return VekgPartyInfo ? VekgPartyInfo->GetMember(Slot) : nullptr; }

// Text beyond 47 characters is cut off. The arguments go straight to snprintf, so their types must
// match Pattern.
template <class... TArgs> std::string Format(const char *Pattern, TArgs... Args) {
  char Text[48];
  std::snprintf(Text, sizeof Text, Pattern, Args...);
  return Text;
}

} // namespace fbw::menu
