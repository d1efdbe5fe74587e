/*
 * Maps event command codes to the functions that run them. A constant list gives each code its
 * name and guard; the table copies that list, sorts it by code and starts with no handlers.
 * Filling and lookup are both binary searches, so they depend on that order, which nothing changes
 * after construction. CommandTable() builds the shared table on its first call, passes it to
 * InstallCommands while it can still be written, and from then on hands it out as const.
 */
#include "world/VGD_CommandTable.h"

#include <algorithm>

#include "media/Exceptions.h"

namespace fbw {

namespace {

// The vocabulary: code, handler name, guard.
const TCommandEntry Vocabulary[] = {
    {0, "-", TCommandGuard::None},
    {1005, "CmdCallCommonEvent", TCommandGuard::None},
    {1006, "CmdForceFlee", TCommandGuard::None},
    {1007, "CmdSetCombo", TCommandGuard::None},
    {1008, "CmdChangeClass", TCommandGuard::None},
    {1009, "CmdChangeBattleCommands", TCommandGuard::None},
    {10110, "CmdShowMessage", TCommandGuard::Message},
    {10120, "CmdMessageOptions", TCommandGuard::Message},
    {10130, "CmdMessageFace", TCommandGuard::Message},
    {10140, "CmdShowChoices", TCommandGuard::Message},
    {20140, "CmdChoiceCase", TCommandGuard::None},
    {10150, "CmdInputNumber", TCommandGuard::Message},
    {10210, "CmdControlSwitches", TCommandGuard::None},
    {10220, "CmdControlVariables", TCommandGuard::None},
    {10230, "CmdControlTimer", TCommandGuard::None},
    {10310, "CmdChangeGold", TCommandGuard::None},
    {10320, "CmdChangeItems", TCommandGuard::None},
    {10330, "CmdChangeParty", TCommandGuard::None},
    {10410, "CmdChangeExp", TCommandGuard::None},
    {10420, "CmdChangeLevel", TCommandGuard::None},
    {10430, "CmdChangeStats", TCommandGuard::None},
    {10440, "CmdChangeSkills", TCommandGuard::None},
    {10450, "CmdChangeEquipment", TCommandGuard::None},
    {10460, "CmdChangeHp", TCommandGuard::None},
    {10470, "CmdChangeSp", TCommandGuard::None},
    {10480, "CmdChangeCondition", TCommandGuard::None},
    {10490, "CmdFullRecovery", TCommandGuard::None},
    {10500, "CmdSimulatedAttack", TCommandGuard::None},
    {10610, "CmdChangeHeroName", TCommandGuard::None},
    {10620, "CmdChangeHeroTitle", TCommandGuard::None},
    {10630, "CmdChangeHeroSprite", TCommandGuard::None},
    {10640, "CmdChangeHeroFace", TCommandGuard::None},
    {10650, "CmdChangeVehicleGraphic", TCommandGuard::None},
    {10660, "CmdChangeSystemMusic", TCommandGuard::None},
    {10670, "CmdChangeSystemSound", TCommandGuard::None},
    {10680, "CmdChangeSystemGraphic", TCommandGuard::None},
    {10690, "CmdChangeTransition", TCommandGuard::None},
    {10710, "CmdStartBattle", TCommandGuard::WhileVisible},
    {20710, "CmdBattleVictoryCase", TCommandGuard::None},
    {20711, "CmdBattleEscapeCase", TCommandGuard::None},
    {20712, "CmdBattleDefeatCase", TCommandGuard::None},
    {10720, "CmdOpenShop", TCommandGuard::WhileVisible},
    {20720, "CmdShopCase0", TCommandGuard::None},
    {20721, "CmdShopCase1", TCommandGuard::None},
    {10730, "CmdInn", TCommandGuard::None},
    {20730, "CmdInnStayCase", TCommandGuard::None},
    {20731, "CmdInnLeaveCase", TCommandGuard::None},
    {10740, "CmdInputHeroName", TCommandGuard::WhileVisible},
    {10810, "CmdTeleport", TCommandGuard::WhileVisible},
    {10820, "CmdStorePartyPosition", TCommandGuard::None},
    {10830, "CmdTeleportToStored", TCommandGuard::WhileVisible},
    {10840, "CmdRideVehicle", TCommandGuard::None},
    {10850, "CmdSetVehiclePosition", TCommandGuard::None},
    {10860, "CmdSetEventPosition", TCommandGuard::None},
    {10870, "CmdSwapEvents", TCommandGuard::None},
    {10910, "CmdGetTerrainId", TCommandGuard::None},
    {10920, "CmdGetEventId", TCommandGuard::None},
    {11010, "CmdEraseScreen", TCommandGuard::WhileVisible},
    {11020, "CmdShowScreen", TCommandGuard::WhileVisible},
    {11030, "CmdTintScreen", TCommandGuard::None},
    {11040, "CmdFlashScreen", TCommandGuard::None},
    {11050, "CmdShakeScreen", TCommandGuard::None},
    {11060, "CmdPanScreen", TCommandGuard::None},
    {11070, "CmdSetWeather", TCommandGuard::None},
    {11110, "CmdShowPicture", TCommandGuard::WhileVisible},
    {11120, "CmdMovePicture", TCommandGuard::WhileVisible},
    {11130, "CmdErasePicture", TCommandGuard::WhileVisible},
    {11210, "CmdShowAnimation", TCommandGuard::None},
    {11310, "CmdSetPartyVisible", TCommandGuard::None},
    {11320, "CmdFlashCharacter", TCommandGuard::None},
    {11330, "CmdSetMoveRoute", TCommandGuard::None},
    {11340, "CmdWaitForMoves", TCommandGuard::None},
    {11350, "CmdCancelMoves", TCommandGuard::None},
    {11410, "CmdWait", TCommandGuard::None},
    {11510, "CmdPlayMusic", TCommandGuard::None},
    {11520, "CmdFadeOutMusic", TCommandGuard::None},
    {11530, "CmdMemoriseMusic", TCommandGuard::None},
    {11540, "CmdPlayMemorisedMusic", TCommandGuard::None},
    {11550, "CmdPlaySound", TCommandGuard::None},
    {11560, "CmdPlayMovie", TCommandGuard::WhileVisible},
    {11610, "CmdKeyInput", TCommandGuard::None},
    {11710, "CmdChangeChipSet", TCommandGuard::None},
    {11720, "CmdChangePanorama", TCommandGuard::None},
    {11740, "CmdChangeEncounterSteps", TCommandGuard::None},
    {11750, "CmdSubstituteTile", TCommandGuard::None},
    {11810, "CmdTeleportTarget", TCommandGuard::None},
    {11820, "CmdSetTeleportAllowed", TCommandGuard::None},
    {11830, "CmdSetEscapeTarget", TCommandGuard::None},
    {11840, "CmdSetEscapeAllowed", TCommandGuard::None},
    {11910, "CmdOpenSaveMenu", TCommandGuard::WhileVisible},
    {11930, "CmdSetSaveAllowed", TCommandGuard::None},
    {11950, "CmdOpenMenu", TCommandGuard::WhileVisible},
    {11960, "CmdSetMenuAllowed", TCommandGuard::None},
    {12010, "CmdConditionalBranch", TCommandGuard::None},
    {22010, "CmdElseBranch", TCommandGuard::None},
    {12110, "CmdLabel", TCommandGuard::None},
    {12120, "CmdJumpToLabel", TCommandGuard::None},
    {12210, "CmdLoop", TCommandGuard::None},
    {22210, "CmdLoopEnd", TCommandGuard::None},
    {12220, "CmdBreakLoop", TCommandGuard::None},
    {12310, "CmdEndEvent", TCommandGuard::None},
    {12320, "CmdEraseEvent", TCommandGuard::None},
    {12330, "CmdCallEvent", TCommandGuard::None},
    {12410, "CmdComment", TCommandGuard::None},
    {12420, "CmdGameOver", TCommandGuard::WhileVisible},
    {12510, "CmdReturnToTitle", TCommandGuard::WhileVisible},
    {13110, "CmdChangeEnemyHp", TCommandGuard::None},
    {13120, "CmdChangeEnemySp", TCommandGuard::None},
    {13130, "CmdChangeEnemyCondition", TCommandGuard::None},
    {13150, "CmdShowEnemy", TCommandGuard::None},
    {13210, "CmdChangeBackdrop", TCommandGuard::None},
    {13260, "CmdShowBattleAnimation", TCommandGuard::None},
    {13310, "CmdBattleBranch", TCommandGuard::None},
    {23310, "CmdBattleElseBranch", TCommandGuard::None},
    {13410, "CmdEndBattle", TCommandGuard::None},
};

} // namespace

// The list keeps case codes beside the command they belong to, such as 20140 between 10140 and
// 10150, so the copy is not ascending until the body has sorted it. Its rows give no handler, and
// each entry therefore starts with the nullptr default.
TCommandTable::TCommandTable() : Table(std::begin(Vocabulary), std::end(Vocabulary)) {
  // A code may stand in the list only once. Two rows with one code would end up side by side, and
  // the searches would reach just the first of them, leaving the other unfilled for good.
  std::sort(Table.begin(), Table.end(), [](const TCommandEntry &A, const TCommandEntry &B) { return A.Code < B.Code; });
}

// The result points into Table itself, so it lives only as long as this table does. The vector
// keeps its size after construction, and a later Install changes the entry the pointer already
// leads to.
const TCommandEntry *TCommandTable::Find(int32_t Code) const {
  // The search stops at the first entry whose code is not below the one asked for, which need not
  // be a match: 20110 stops at 20140, and 30000 runs to the end.
  auto It = std::lower_bound(Table.begin(), Table.end(), Code,
                             [](const TCommandEntry &E, int32_t C) { return E.Code < C; });
  // The end test has to come first, because the end iterator must not be read. The comparison then
  // turns a near miss, such as 20110 stopping at 20140, into nullptr.
  return It != Table.end() && It->Code == Code ? &*It : nullptr;
}

// Writes into the existing entry and never adds one, so the order holds and a new command needs
// its row in the vocabulary first. Name and guard stay as the list gave them.
void TCommandTable::Install(int32_t Code, TCommandHandler Handler) {
  // Repeats the search of Find because Find gives out a const entry, while the handler has to be
  // written here.
  auto It = std::lower_bound(Table.begin(), Table.end(), Code,
                             [](const TCommandEntry &E, int32_t C) { return E.Code < C; });
  // Outside the vocabulary, code 0 (the interpreter's own) and a code two
  // groups fill are programming errors.
  if (It == Table.end() || It->Code != Code || Code == ecEndOfList || It->Handler)
    AssertFailure("VGD_CommandTable", __LINE__);
  // Reaching this line relies on AssertFailure not returning: for a code above the whole
  // vocabulary It is the end iterator, and there is no entry to write to.
  It->Handler = Handler;
}

// The codes come out ascending without a sort of their own, because the walk follows the table's
// order.
std::vector<int32_t> TCommandTable::UnfilledCodes() const {
  std::vector<int32_t> Codes;
  // Code 0 needs its own test: Install refuses it, so its handler stays null and it would
  // otherwise be reported every time.
  for (const TCommandEntry &E : Table)
    if (E.Code != ecEndOfList && !E.Handler)
      Codes.push_back(E.Code);
  return Codes;
}

// The local static is built once, on the first call, and the language makes other threads wait
// until it is complete. Installers must use the table passed to them; calling CommandTable() from
// one would re-enter the unfinished initialisation, which is undefined.
const TCommandTable &CommandTable() {
  // The lambda lets the table be filled as an ordinary local and still end up const.
  static const TCommandTable Table = [] {
    TCommandTable T;
    InstallCommands(T);
    return T;
  }();
  return Table;
}

} // namespace fbw
