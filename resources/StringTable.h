// The program's string table: messages and terms that are constants of the
// build. Each layer keeps its texts in a block of its own below.
#pragma once

namespace fbw {

// --- engine shell ---
inline constexpr const char* SRuntimePackageMissing =
    "The Fablewright Runtime Package is not present or not registered.";
inline constexpr const char* SRuntimePackageCaption = "Fablewright";
inline constexpr const char* SExFontMissing = "The glyph bitmap EXFONT is missing.";

// --- program spine: display, entry ---
inline constexpr const char* SPressF4 = "Press F4 key to change to full screen.";
inline constexpr const char* SDisplayUnavailable = "The display could not be opened.";
inline constexpr const char* SUnknownFailure = "An unknown failure occurred.";
inline constexpr const char* STimerNotFound = "Timer could not be found.";
inline constexpr const char* SDesktopNotFound = "The desktop folder cannot be found.";
inline constexpr const char* SDefaultGameTitle = "Untitled";

// --- media library: audio ---
inline constexpr const char* SNoMidiDevice = "There is no MIDI output device.";
inline constexpr const char* SNoMidiTimer = "The MIDI timer could not be started.";
inline constexpr const char* SInvalidWaveFile = "Invalid wave file";
inline constexpr const char* SUnableToUseDirectSound = "Unable to use DirectSound";
inline constexpr const char* SDirectSoundError = "DirectSound Error\r(%s)";
inline constexpr const char* SAcmError = "ACM Error\r(%s)";
inline constexpr const char* SDirectShowError = "DirectShow Error\r(%s)";
inline constexpr const char* SUnableToUseDirectShow = "Unable to use DirectShow";
inline constexpr const char* SNoMp3Decoder = "There is no MP3 decoder.";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";

// --- game data files: database lookups and the database header ---
inline constexpr const char* SMissingHero = "Event script referenced a hero that does not exist.";
inline constexpr const char* SMissingJob = "Event script referenced a job class that does not exist.";
inline constexpr const char* SMissingSkill = "Event script referenced a skill that does not exist.";
inline constexpr const char* SMissingItem = "Event script referenced an item that does not exist.";
inline constexpr const char* SMissingMonster = "Event script referenced a monster that does not exist.";
inline constexpr const char* SMissingMonsterGroup = "Event script referenced a monster group that does not exist.";
inline constexpr const char* SMissingTerrain = "Event script referenced terrain that does not exist.";
inline constexpr const char* SMissingAttribute = "Event script referenced an attribute that does not exist.";
inline constexpr const char* SMissingState = "Event script referenced a condition that does not exist.";
inline constexpr const char* SMissingAnimation = "Event script referenced a battle animation that does not exist.";
inline constexpr const char* SMissingChipSet = "Event script referenced a tileset that does not exist.";
inline constexpr const char* SMissingSwitch = "Event script referenced a switch that does not exist.";
inline constexpr const char* SMissingVariable = "Event script referenced a variable that does not exist.";
inline constexpr const char* SMissingCommonEvent = "Event script referenced a common event that does not exist.";
inline constexpr const char* SMissingEvent = "Event script referenced an event that does not exist.";
inline constexpr const char* SMissingEventPage = "Event script referenced an event page that does not exist.";
inline constexpr const char* SMissingBattlerData = "Event script referenced a battle animation that does not exist.";
inline constexpr const char* SMissingBattleCommand = "Event script referenced a battle command that does not exist.";
inline constexpr const char* SMissingBattlePose = "Event script referenced a battle pose that does not exist.";
inline constexpr const char* SMissingWeaponAnimation = "Event script referenced a weapon animation that does not exist.";
// The database file's header is not the one this program writes.
inline constexpr const char* SBadDataBaseHeader = "Event script referenced a \"shigunichi\" that does not exist.";

// --- data files: map tree, map files ---
inline constexpr const char* SMapTreeMapMissing = "Event script referenced a map that does not exist.";
inline constexpr const char* SMapTreeNoStart = "You must set a starting party position.";
inline constexpr const char* SMapFileBadHeader = "Event script referenced a \"shigunichi\" that does not exist.";
inline constexpr const char* SMapSizeOutOfRange = "Map size out of range.";

// --- game data files: the database's record tables ---
// Initial names of the first twelve poses of a battler animation set.
inline constexpr const char* SPoseIdleStance = "Idle Stance";
inline constexpr const char* SPoseRightHand = "Right Hand";
inline constexpr const char* SPoseLeftHand = "Left Hand";
inline constexpr const char* SPoseSkill = "Skill";
inline constexpr const char* SPoseDead = "Dead";
inline constexpr const char* SPoseDamage = "Damage";
inline constexpr const char* SPoseBadStatus = "Bad Status";
inline constexpr const char* SPoseDefend = "Defend";
inline constexpr const char* SPoseWalkingLeft = "Walking Left";
inline constexpr const char* SPoseWalkingRight = "Walking Right";
inline constexpr const char* SPoseVictory = "Victory";
inline constexpr const char* SPoseItem = "Item";

// --- runtime world: the runtime-state root and its save files ---
inline constexpr const char* SNoStartPosition = "You must set a starting party position.";
// A save file's header is not the one this program writes.
inline constexpr const char* SBadSaveFileHeader = "Event script referenced a \"shigunichi\" that does not exist.";

// --- game scenes: the menu's status and order screens ---
inline constexpr const char* SRowBack = "Back";
inline constexpr const char* SRowFront = "Frnt";
inline constexpr const char* SStatusName = "Name";
inline constexpr const char* SStatusClass = "Class";
inline constexpr const char* SStatusTitle = "Title";
inline constexpr const char* SStatusCondition = "Condition";
inline constexpr const char* SOrderConfirm = "Confirm";
inline constexpr const char* SOrderRedo = "Redo";

// The line an enemy's basic action shows in battle.
inline constexpr const char* SBattleDoubleAttack = "Double Attack";
inline constexpr const char* SBattleDefend = "Defend";
inline constexpr const char* SBattleObserve = "Observe Battle";
inline constexpr const char* SBattleChargeUp = "Charge Up";
inline constexpr const char* SBattleSelfDestruct = "Self-Destruct";
inline constexpr const char* SBattleEscape = "Escape";

} // namespace fbw
