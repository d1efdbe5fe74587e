// The event interpreter: it runs the command lists of map event pages,
// common events and battle event pages. TVekgBaseScripter holds a call
// stack of frames; one step (ExecuteCommand) settles the pending waits, then
// runs the command at the top frame's position through the command table
// (world/VGD_CommandTable.h). Three kinds share it:
//   TVekgScripter        the map interpreter (VekgScripter, save section 113),
//                        stepped by the map scene with UpdateMap;
//   TVekgRegularScripter a parallel interpreter, one per runtime map event and
//                        per runtime common event, stepped with UpdateParallel;
//                        its script starts again when it ends;
//   TVekgBattleScripter  the battle interpreter (VekgBattleScripter, not
//                        saved), stepped by the battle scene with UpdateBattle.
//
// Writing a command handler (each group in world/VGD_Cmd<Group>.cpp):
//   void CmdSomething(TVekgBaseScripter &S, TVekgScriptData &Frame,
//                     const TVekEventScriptLine &Line)
// - Frame is the top frame and Line its command; Frame.LineIndex already
//   points past Line, so moving LineIndex chooses the next command.
// - Parameters: Line.GetParam(N) (0 past the end, also for negative N),
//   Line.Text, Line.Indent, Line.Code; Value(a, b) for an operand pair.
// - A command that takes time never blocks: it sets a wait field below
//   (WaitCount in frames, MessageWaiting, WaitingForRoutes,
//   WaitingForKeyInput, WaitingForKey, EscapeEndsFrame), opens the message
//   box or changes the scene number, and the run loops hold the interpreter.
// - After EndFrame (or anything that may end the frame) Frame and Line are
//   gone: return at once.
// - A branch opener whose outcome comes later (choices, inn, battle, shop)
//   hands BranchTarget(Frame, Line.Indent) to whoever decides; the case
//   lines then call RunCase. Openers deciding at once call OpenBranch.
// - Errors are raised as fbw::Exception with the table's text; they end the
//   game through the error box.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/VD_Event.h"
#include "world/VGD_ScripterBranch.h"

namespace fbw {

class TVekgCharacter;
class TVekgInterpreterLinks;
class TVekgUnitItem;

// One frame of the call stack; its Id is its depth (1 the bottom frame).
class TVekgScriptData : public TCatalogItem {
public:
  explicit TVekgScriptData(int32_t AId) : TCatalogItem(AId) { Clear(); }
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // Unpacks the saved command bytes into Commands after reading.
  void LoadFromStream(TStream &Stream) override;
  // Packs Commands into the command bytes before writing.
  void SaveToStream(TStream &Stream) override;
  // The frame's commands, one line each, in text dumps.
  void DumpDecoded(const std::string &Path, std::string &Out) override;

  // The deepest indent a branch byte is kept for.
  static constexpr int32_t MaxIndent = 65535;

  // Grows the branch block to N bytes (never shrinks it). New bytes hold
  // 255, "no case to run", so no reader ever sees an unset byte.
  void EnsureBranches(int32_t N);
  // The branch byte of an indent, grown to it first; indents below 0 use
  // byte 0, indents above MaxIndent raise the list index error.
  uint8_t &Branch(int32_t Indent);
  // The command at LineIndex; nullptr past the end.
  const TVekEventScriptLine *Current() const { return Commands.Items(LineIndex); }

  int32_t ScriptSize = 0;
  std::vector<uint8_t> ScriptBytes;
  TVekEventScriptList Commands;
  int32_t LineIndex = 0;
  int32_t EventId = 0;
  bool StartedByKey = false;
  int32_t BranchCount = 0;
  std::vector<uint8_t> Branches;
  // Names this frame for branch references; never saved, never reused.
  uint64_t Serial = 0;
};

// The call stack: the top frame has the highest id.
class TVekgScriptDataList : public TCatalogOf<TVekgScriptData> {
public:
  TVekgScriptDataList();
};

class TVekgBaseScripter : public TCatalogBaseItem {
public:
  // The most frames a call may push onto; a push onto more raises
  // "Event call stack overflow.", so at most 1001 frames exist.
  static constexpr int32_t MaxCallDepth = 1000;
  // Command steps one interpreter runs in one frame at most.
  static constexpr int32_t StepsPerFrame = 10000;

  TVekgBaseScripter();
  ~TVekgBaseScripter() override;

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // Empties the stack and puts every field to 0 or false.
  void Clear() override;
  // Clear, then the record only while the party's map save counter matches
  // the map file now loaded; otherwise the bytes are passed over.
  void LoadFromStream(TStream &Stream) override;

  // The state.
  bool IsRunning() const { return Frames.Count() > 0; }
  // Idle with every field at 0 or false.
  bool IsEmpty() const;
  bool IsWaiting() const { return WaitCount > 0; }
  int32_t FrameCount() const { return Frames.Count(); }
  // The top frame (assertion failure when the stack is empty).
  TVekgScriptData &TopFrame() const;
  // The frame at list index I (0 the bottom); raises the missing-event error.
  TVekgScriptData &FrameAt(int32_t I) const;

  // Starting and calling scripts.
  // Clear, then one frame running a copy of Commands for event EventId.
  void StartScript(int32_t EventId, const TVekEventScriptList &Commands);
  // Pushes a frame running a copy of Commands after the stack limit test
  // (raises "Event call stack overflow." above 1000 frames).
  TVekgScriptData &PushFrame(const TVekEventScriptList &Commands, int32_t EventId);
  // Pushes database common event Id (stack limit included).
  void CallCommonEvent(int32_t Id);
  // Ends the top frame.
  virtual void EndFrame();

  // One step; false when the interpreter must wait for a later frame.
  bool ExecuteCommand();

  // Branches. The case line: when the indent's byte equals CaseNumber the
  // byte becomes 255 and the case's body runs (true); otherwise the frame
  // skips to the next line of the same indent (false).
  bool RunCase(TVekgScriptData &Frame, const TVekEventScriptLine &Line, int32_t CaseNumber);
  // A conditional opener that is its own case 0: byte := 0 when Holds, else
  // 1, then RunCase(0).
  void OpenBranch(TVekgScriptData &Frame, const TVekEventScriptLine &Line, bool Holds);
  // The byte of Indent in Frame, as a checked reference (branches grown first).
  TVekgBranchTarget BranchTarget(TVekgScriptData &Frame, int32_t Indent);
  // Moves LineIndex forward to the next command whose indent is Line's.
  void SkipToSameIndent(TVekgScriptData &Frame, const TVekEventScriptLine &Line);

  // Helpers for handlers.
  // value(a, b): the number b when a is 0, variable b when a is 1, else 0.
  static int32_t Value(int32_t A, int32_t B);
  // The map character a command names (10001 party, 10002-10004 vehicles,
  // 10005 the frame's own event, else that map event); raises the
  // missing-event error when there is none.
  TVekgCharacter &ResolveCharacter(int32_t Ref, const TVekgScriptData &Frame) const;
  // The runtime map event with that id; raises the missing-event error.
  static TVekgCharacter &MapEvent(int32_t Id);
  // The same, or nullptr.
  static TVekgCharacter *FindMapEvent(int32_t Id);
  // Every map event reselects its page.
  static void RefreshAll();
  // heroes(p0, p1): Action for each party member (p0 0), for hero p1 (p0 1)
  // or for the hero in variable p1 (other p0); then, on the map, the game
  // over check.
  static void ForEachHero(int32_t P0, int32_t P1, const std::function<void(int32_t HeroId)> &Action);
  // The key-input code of the input sampler's masks under this
  // interpreter's accept flags: this frame's presses (PressedOnly) or the
  // keys held.
  int32_t KeyCode(bool PressedOnly) const;

  // The guards of ExecuteCommand, by the table's guard of the next command.
  // A: the message box is visible and not both closing and reused.
  static bool MessageGuardHolds();
  // B: the message box is visible.
  static bool VisibleGuardHolds();

  // The call stack.
  TVekgScriptDataList Frames;

  // Saved wait fields.
  bool MessageWaiting = false;
  bool EscapeEndsFrame = false;
  bool WaitingForRoutes = false;
  bool WaitingForKeyInput = false;
  // A variable id; the save keeps only its low 8 bits (a one-byte field).
  int32_t KeyVariable = 0;
  bool KeyAcceptDirections = false;
  bool KeyAcceptDecision = false;
  bool KeyAcceptCancel = false;
  bool KeyAcceptDigits = false;
  bool KeyAcceptOperators = false;
  bool KeyAcceptShift = false;
  int32_t WaitCount = 0;
  int32_t KeyTimeVariable = 0;
  bool KeyAcceptDown = false;
  bool KeyAcceptLeft = false;
  bool KeyAcceptRight = false;
  bool KeyAcceptUp = false;
  bool KeyTimed = false;
  bool WaitingForKey = false;
  // Not saved.
  int32_t KeyTimeCounter = 0;

protected:
  // The frame's end without the kind's own rules.
  void EndFrameBase();
  // Pushes without the stack limit (the auto-starts).
  TVekgScriptData &PushUnchecked(const TVekEventScriptList &Commands, int32_t EventId);
  // Steps 1 to 5 of ExecuteCommand; false when a wait holds.
  bool SettleWaits();
  // Takes one queued message page into the box (map: a page of up to four
  // lines; battle: one line); false when the queue is empty.
  bool TakeQueuedMessages(bool BattleStrip);

private:
  void NameFrame(TVekgScriptData &Frame);
  uint8_t KeyVariableByte = 0;
  std::shared_ptr<TVekgScripterAnchor> Anchor;
  uint64_t NextSerial = 1;

  friend class TVekgBranchTarget;
};

// The map interpreter.
class TVekgScripter : public TVekgBaseScripter {
public:
  TVekgScripter();
  // Removes its seam from the map when it is still installed.
  ~TVekgScripter() override;
  // The map's seam to this interpreter (the runtime-state root installs it).
  TVekgInterpreterLinks &MapLinks() { return *Links; }
  // The map interpreter's work for one frame.
  void UpdateMap();

private:
  // Pushes the first autorun common event, then the first started map
  // event; true when the stack holds a frame afterwards.
  bool AutoStart();
  std::unique_ptr<TVekgInterpreterLinks> Links;
};

// A parallel interpreter: its bottom frame starts again when it ends.
class TVekgRegularScripter : public TVekgBaseScripter {
public:
  TVekgRegularScripter() { Clear(); }
  void EndFrame() override;
  void UpdateParallel();
};

// The battle interpreter.
class TVekgBattleScripter : public TVekgBaseScripter {
public:
  static constexpr int32_t PageCount = 100;
  TVekgBattleScripter() { Clear(); }
  void Clear() override;
  void EndFrame() override;
  void UpdateBattle();
  // Every battle event page may run once again.
  void ClearPageFlags() { PageRun.fill(false); }
  // Pushes the first battle event page of troop TroopId that has not run
  // and whose conditions hold at Timing (TBattleEventTiming: 1 before an
  // actor acts, 2 after an action, 3 battle start), and marks it run.
  // Actor is the acting battler, nullptr at battle start. Pages beyond the
  // 100th have no run flag and never start. Callers test IsRunning.
  void StartTriggeredPage(int32_t TroopId, int32_t Timing, const TVekgUnitItem *Actor);

  // Per troop page 1 to 100 (index 0 to 99): it has run since the flags
  // were last cleared.
  std::array<bool, PageCount> PageRun{};
};

} // namespace fbw
