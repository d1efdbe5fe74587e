// Flow commands: calls, labels and jumps, loops and breaks, the end and
// erase of an event, comments, the return to the title, and the case lines
// of every branch opener.
#include "data/DataBaseObj.h"
#include "data/VD_MapUnit.h"
#include "media/NimbraDraw.h"
#include "media/Sonarel.h"
#include "resources/StringTable.h"
#include "shell/GameMain.h"
#include "world/VGD_Character.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Map.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

void CmdCallCommonEvent(S_ &S, F_ &, const L_ &L) { S.CallCommonEvent(L.GetParam(0)); }

// The command list of a page of an event in the map file now loaded.
const TVekEventScriptList &MapFilePage(int32_t EventId, int32_t PageId) {
  if (!VekMap)
    throw Exception(SMissingEvent);
  return VekMap->Events.GetById(EventId)->Pages.GetById(PageId)->Commands;
}

void CmdCallEvent(S_ &S, F_ &F, const L_ &L) {
  const int32_t Kind = L.GetParam(0);
  if (Kind == 0) {
    S.CallCommonEvent(L.GetParam(1));
    return;
  }
  int32_t EventId = Kind == 1 ? L.GetParam(1) : S_::Value(1, L.GetParam(1));
  const int32_t PageId = Kind == 1 ? L.GetParam(2) : S_::Value(1, L.GetParam(2));
  if (EventId == 10005)
    EventId = F.EventId;
  S.PushFrame(MapFilePage(EventId, PageId), EventId);
}

void CmdLabel(S_ &, F_ &, const L_ &) {}

void CmdJumpToLabel(S_ &, F_ &F, const L_ &L) {
  // Indents are not considered: a jump may leave or enter any block.
  for (int32_t I = 0; I < F.Commands.Count(); ++I) {
    const L_ &C = *F.Commands.Items(I);
    if (C.Code == ecLabel && C.GetParam(0) == L.GetParam(0)) {
      F.LineIndex = I + 1;
      return;
    }
  }
}

void CmdLoop(S_ &, F_ &, const L_ &) {}

void CmdLoopEnd(S_ &, F_ &F, const L_ &L) {
  // LineIndex is past this loop end; the search starts at the command before it.
  for (int32_t I = F.LineIndex - 2; I >= 0; --I) {
    const L_ &C = *F.Commands.Items(I);
    if (C.Code == ecLoop && C.Indent == L.Indent) {
      F.LineIndex = I + 1;
      return;
    }
  }
}

void CmdBreakLoop(S_ &, F_ &F, const L_ &) {
  for (int32_t I = F.LineIndex; I < F.Commands.Count(); ++I) {
    const L_ &C = *F.Commands.Items(I);
    if (C.Code == ecEndOfList) {
      F.LineIndex = I;
      return;
    }
    if (C.Code == ecLoopEnd) {
      F.LineIndex = I + 1;
      return;
    }
  }
  F.LineIndex = F.Commands.Count();
}

void CmdEndEvent(S_ &S, F_ &, const L_ &) { S.EndFrame(); }

void CmdEraseEvent(S_ &, F_ &F, const L_ &) {
  if (F.EventId != 0)
    S_::MapEvent(F.EventId).Active = false;
}

void CmdComment(S_ &, F_ &F, const L_ &) {
  while (const L_ *C = F.Current()) {
    if (C->Code != ecCommentContinuation)
      break;
    ++F.LineIndex;
  }
}

void CmdReturnToTitle(S_ &, F_ &, const L_ &) {
  AudioStopMusic();
  AudioStopSounds();
  if (GameDisplay)
    GameDisplay->Reset();
  throw ENimbraDrawReset();
}

// The case lines: the case number each stands for.
template <int32_t Case> void CmdCase(S_ &S, F_ &F, const L_ &L) { S.RunCase(F, L, Case); }

void CmdChoiceCase(S_ &S, F_ &F, const L_ &L) { S.RunCase(F, L, L.GetParam(0)); }

} // namespace

void InstallFlowCommands(TCommandTable &T) {
  T.Install(ecCallCommonEvent, CmdCallCommonEvent);
  T.Install(ecCallEvent, CmdCallEvent);
  T.Install(ecLabel, CmdLabel);
  T.Install(ecJumpToLabel, CmdJumpToLabel);
  T.Install(ecLoop, CmdLoop);
  T.Install(ecLoopEnd, CmdLoopEnd);
  T.Install(ecBreakLoop, CmdBreakLoop);
  T.Install(ecEndEvent, CmdEndEvent);
  T.Install(ecEraseEvent, CmdEraseEvent);
  T.Install(ecComment, CmdComment);
  T.Install(ecReturnToTitle, CmdReturnToTitle);
  T.Install(ecChoiceCase, CmdChoiceCase);
  T.Install(ecBattleVictoryCase, CmdCase<0>);
  T.Install(ecBattleEscapeCase, CmdCase<1>);
  T.Install(ecBattleDefeatCase, CmdCase<2>);
  T.Install(ecShopCase0, CmdCase<0>);
  T.Install(ecShopCase1, CmdCase<1>);
  T.Install(ecInnStayCase, CmdCase<0>);
  T.Install(ecInnLeaveCase, CmdCase<1>);
  T.Install(ecElseBranch, CmdCase<1>);
  T.Install(ecBattleElseBranch, CmdCase<1>);
}

} // namespace fbw
