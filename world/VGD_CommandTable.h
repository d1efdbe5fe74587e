// The event command vocabulary: every command code the interpreter knows,
// its handler's name, its message-box guard, and the table from code to
// handler through which ExecuteCommand dispatches. Any code not in the
// vocabulary (continuation lines 20110 and 22410, the end lines of branches
// and loops, codes of other editors) is passed over.
//
// Each group of commands lives in world/VGD_Cmd<Group>.cpp and fills its
// entries from one installer, void Install<Group>Commands(TCommandTable &),
// declared below and called once from world/VGD_CommandInstall.cpp when the
// table is first used. An entry no installer filled does nothing; the list
// of such codes is kept by one test (UnfilledCodes in
// tests/world/CommandTableTest.cpp), which shrinks as groups land.
#pragma once
#include <cstdint>
#include <vector>

namespace fbw {

class TVekgBaseScripter;
class TVekgScriptData;
class TVekEventScriptLine;

// The handler of one code: the interpreter, its top frame (LineIndex
// already past the command) and the command. See world/VGD_Scripter.h.
using TCommandHandler = void (*)(TVekgBaseScripter &Scripter, TVekgScriptData &Frame,
                                 const TVekEventScriptLine &Line);

// Which message-box guard holds a command back (step 7 of a step).
enum class TCommandGuard : uint8_t {
  None,
  // A: while the box is visible, unless it is closing and was open (a
  // message command then reuses the closing box).
  Message,
  // B: while the box is visible.
  WhileVisible,
};

// TEventCommandCode: the codes of the vocabulary.
enum TEventCommandCode : int32_t {
  ecEndOfList = 0,
  ecCallCommonEvent = 1005,
  ecForceFlee = 1006,
  ecSetCombo = 1007,
  ecChangeClass = 1008,
  ecChangeBattleCommands = 1009,
  ecShowMessage = 10110,
  ecMessageContinuation = 20110,
  ecMessageOptions = 10120,
  ecMessageFace = 10130,
  ecShowChoices = 10140,
  ecChoiceCase = 20140,
  ecInputNumber = 10150,
  ecControlSwitches = 10210,
  ecControlVariables = 10220,
  ecControlTimer = 10230,
  ecChangeGold = 10310,
  ecChangeItems = 10320,
  ecChangeParty = 10330,
  ecChangeExp = 10410,
  ecChangeLevel = 10420,
  ecChangeStats = 10430,
  ecChangeSkills = 10440,
  ecChangeEquipment = 10450,
  ecChangeHp = 10460,
  ecChangeSp = 10470,
  ecChangeCondition = 10480,
  ecFullRecovery = 10490,
  ecSimulatedAttack = 10500,
  ecChangeHeroName = 10610,
  ecChangeHeroTitle = 10620,
  ecChangeHeroSprite = 10630,
  ecChangeHeroFace = 10640,
  ecChangeVehicleGraphic = 10650,
  ecChangeSystemMusic = 10660,
  ecChangeSystemSound = 10670,
  ecChangeSystemGraphic = 10680,
  ecChangeTransition = 10690,
  ecStartBattle = 10710,
  ecBattleVictoryCase = 20710,
  ecBattleEscapeCase = 20711,
  ecBattleDefeatCase = 20712,
  ecOpenShop = 10720,
  ecShopCase0 = 20720,
  ecShopCase1 = 20721,
  ecInn = 10730,
  ecInnStayCase = 20730,
  ecInnLeaveCase = 20731,
  ecInputHeroName = 10740,
  ecTeleport = 10810,
  ecStorePartyPosition = 10820,
  ecTeleportToStored = 10830,
  ecRideVehicle = 10840,
  ecSetVehiclePosition = 10850,
  ecSetEventPosition = 10860,
  ecSwapEvents = 10870,
  ecGetTerrainId = 10910,
  ecGetEventId = 10920,
  ecEraseScreen = 11010,
  ecShowScreen = 11020,
  ecTintScreen = 11030,
  ecFlashScreen = 11040,
  ecShakeScreen = 11050,
  ecPanScreen = 11060,
  ecSetWeather = 11070,
  ecShowPicture = 11110,
  ecMovePicture = 11120,
  ecErasePicture = 11130,
  ecShowAnimation = 11210,
  ecSetPartyVisible = 11310,
  ecFlashCharacter = 11320,
  ecSetMoveRoute = 11330,
  ecWaitForMoves = 11340,
  ecCancelMoves = 11350,
  ecWait = 11410,
  ecPlayMusic = 11510,
  ecFadeOutMusic = 11520,
  ecMemoriseMusic = 11530,
  ecPlayMemorisedMusic = 11540,
  ecPlaySound = 11550,
  ecPlayMovie = 11560,
  ecKeyInput = 11610,
  ecChangeChipSet = 11710,
  ecChangePanorama = 11720,
  ecChangeEncounterSteps = 11740,
  ecSubstituteTile = 11750,
  ecTeleportTarget = 11810,
  ecSetTeleportAllowed = 11820,
  ecSetEscapeTarget = 11830,
  ecSetEscapeAllowed = 11840,
  ecOpenSaveMenu = 11910,
  ecSetSaveAllowed = 11930,
  ecOpenMenu = 11950,
  ecSetMenuAllowed = 11960,
  ecConditionalBranch = 12010,
  ecElseBranch = 22010,
  ecLabel = 12110,
  ecJumpToLabel = 12120,
  ecLoop = 12210,
  ecLoopEnd = 22210,
  ecBreakLoop = 12220,
  ecEndEvent = 12310,
  ecEraseEvent = 12320,
  ecCallEvent = 12330,
  ecComment = 12410,
  ecCommentContinuation = 22410,
  ecGameOver = 12420,
  ecReturnToTitle = 12510,
  ecChangeEnemyHp = 13110,
  ecChangeEnemySp = 13120,
  ecChangeEnemyCondition = 13130,
  ecShowEnemy = 13150,
  ecChangeBackdrop = 13210,
  ecShowBattleAnimation = 13260,
  ecBattleBranch = 13310,
  ecBattleElseBranch = 23310,
  ecEndBattle = 13410,
};

// One code of the vocabulary.
struct TCommandEntry {
  int32_t Code;
  // The handler's name, as the vocabulary names it ("-" for code 0).
  const char *Name;
  TCommandGuard Guard;
  // nullptr until the command's group installs it.
  TCommandHandler Handler = nullptr;
};

class TCommandTable {
public:
  // Every code of the vocabulary, none filled.
  TCommandTable();

  // The entry of a code; nullptr for a code outside the vocabulary.
  const TCommandEntry *Find(int32_t Code) const;
  // Fills the entry of a vocabulary code; a code outside it, code 0 or a
  // code already filled raises the assertion failure.
  void Install(int32_t Code, TCommandHandler Handler);
  const std::vector<TCommandEntry> &Entries() const { return Table; }
  // Vocabulary codes whose handler is still empty, ascending (code 0, which
  // the interpreter runs itself, is never listed).
  std::vector<int32_t> UnfilledCodes() const;

private:
  std::vector<TCommandEntry> Table; // ascending by code
};

// The table every interpreter dispatches through, filled by every
// installer on first use.
const TCommandTable &CommandTable();

// Calls every group's installer (world/VGD_CommandInstall.cpp).
void InstallCommands(TCommandTable &Table);

// The installers, one per group file world/VGD_Cmd<Group>.cpp. A group
// that has not landed yet has no installer in InstallCommands.
void InstallFlowCommands(TCommandTable &Table);      // labels, loops, calls, cases, end, erase, title
void InstallSwitchCommands(TCommandTable &Table);    // 10210
void InstallVariableCommands(TCommandTable &Table);  // 10220
void InstallTimerCommands(TCommandTable &Table);     // 10230
void InstallPartyCommands(TCommandTable &Table);     // 10310, 10320, 10330
void InstallConditionCommands(TCommandTable &Table); // 12010, 22010
void InstallSystemCommands(TCommandTable &Table);    // message options, face, system musics, sounds, permissions
void InstallMapCommands(TCommandTable &Table);       // positions, terrain, tiles, panorama, routes
void InstallMessageCommands(TCommandTable &Table);   // 10110, 10140, 10150, 10730
void InstallTeleportCommands(TCommandTable &Table);  // 10810, 10830, 10850, 10860, 10870
void InstallScreenCommands(TCommandTable &Table);    // screen, pictures, animations, waits
void InstallMovieKeyCommands(TCommandTable &Table);  // 11560, 11610
void InstallHeroCommands(TCommandTable &Table);      // 1008, 1009, 10410 to 10500, hero names and graphics
void InstallSceneCommands(TCommandTable &Table);     // battle, shop, name, menu, save, game over
void InstallBattleCommands(TCommandTable &Table);    // 1006, 1007, 13110 to 13410

} // namespace fbw
