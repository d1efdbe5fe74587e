// The event interpreter core (see the header): frames, the call stack, the
// waits settled before each command, dispatch through the command table,
// branching, the three run loops and the saved form.
#include "world/VGD_Scripter.h"

#include <algorithm>

#include "battlers/VGD_Player.h"
#include "data/Ber.h"
#include "data/CatalogDump.h"
#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_MapUnit.h"
#include "media/Exceptions.h"
#include "media/MultiInput.h"
#include "platform/KeyState.h"
#include "platform/Platform.h"
#include "resources/StringTable.h"
#include "scenes/VS_Field.h"
#include "shell/GameMain.h"
#include "world/SaveData.h"
#include "world/VGD_Character.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_ScripterLinks.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Thrown by both PushFrame and CallCommonEvent once the stack holds more than MaxCallDepth frames.
constexpr const char *SStackOverflow = "Event call stack overflow.";

bool BoxVisible() { return MessageLinks().MessageVisible(); }

// A database common event wants to start by itself: autorun, its switch
// condition on when it has one, and more than its end command.
bool WantsAutoStart(const TVekCommonEventItem &E) {
  // Without a system object the switch counts as off, so an event with a switch condition does not
  // start then.
  if (E.SwitchFlag && !(VekgSystem && VekgSystem->GetSwitch(E.SwitchId) == 1))
    return false;
  return E.Trigger == 3 && E.Commands.Count() > 1;
}

void ReleaseFace() {
  if (!VekgSystem)
    return;
  VekgSystem->FaceName.clear();
  VekgSystem->RefreshFace();
}

// The map interpreter drives the map scene through the interpreter seam.
class TMapInterpreterLinks : public TVekgInterpreterLinks {
public:
  // Holds a plain reference: the interpreter owns this object through its Links member, so the
  // reference lives as long as the seam object does.
  explicit TMapInterpreterLinks(TVekgScripter &AScripter) : Scripter(AScripter) {}
  bool InterpreterRunning() override { return Scripter.IsRunning(); }
  void UpdateInterpreter() override { Scripter.UpdateMap(); }

private:
  TVekgScripter &Scripter;
};

} // namespace

// ---- branch references ----

uint8_t *TVekgBranchTarget::Locate() const {
  // Serial 0 means no target. Otherwise the frame is searched for by serial from the top of the
  // stack down, so a target stays harmless after its frame has ended or its interpreter is gone.
  // The pointer is for immediate use: growing the branch block or ending the frame makes it stale.
  if (!FrameSerial)
    return nullptr;
  std::shared_ptr<TVekgScripterAnchor> A = Owner.lock();
  if (!A || !A->Scripter)
    return nullptr;
  TVekgScriptDataList &Frames = A->Scripter->Frames;
  for (int32_t I = Frames.Count() - 1; I >= 0; --I) {
    TVekgScriptData *F = Frames.Items(I);
    if (F->Serial == FrameSerial)
      return &F->Branch(BranchIndent);
  }
  return nullptr;
}

// Stores the case a later RunCase will compare with. An answer that arrives after the frame has
// ended is dropped and reported as false.
bool TVekgBranchTarget::Write(uint8_t Case) const {
  uint8_t *B = Locate();
  if (!B)
    return false;
  *B = Case;
  return true;
}

// Gives -1 when the frame is gone, a value no branch byte can have: 0 and up are cases and 255
// means no case to run.
int32_t TVekgBranchTarget::Read() const {
  const uint8_t *B = Locate();
  return B ? *B : -1;
}

TVekgBaseScripter *TVekgBranchTarget::Scripter() const {
  std::shared_ptr<TVekgScripterAnchor> A = Owner.lock();
  return A ? A->Scripter : nullptr;
}

// ---- frames ----

void TVekgScriptData::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  (void)ForLoad;
  switch (FieldId) {
  case 1:
    V.BindInteger("ScriptSize", &ScriptSize, 0);
    break;
  case 2:
    // The block's length is taken from ScriptSize at the moment this field is asked for, so the
    // size field must come first when loading. Branches depends on BranchCount in the same way.
    V.BindGrowableBlock("ScriptBytes", &ScriptBytes, CountBytes(ScriptSize, 1));
    break;
  case 11:
    V.BindInteger("LineIndex", &LineIndex, 0);
    break;
  case 12:
    V.BindInteger("EventId", &EventId, 0);
    break;
  case 13:
    V.BindBoolean("StartedByKey", &StartedByKey, false);
    break;
  case 21:
    V.BindInteger("BranchCount", &BranchCount, 0);
    break;
  case 22:
    V.BindGrowableBlock("Branches", &Branches, CountBytes(BranchCount, 1));
    break;
  }
}

void TVekgScriptData::Clear() {
  Commands.Clear();
  ScriptSize = 0;
  ScriptBytes.clear();
  LineIndex = 0;
  EventId = 0;
  StartedByKey = false;
  BranchCount = 0;
  Branches.clear();
  Branches.shrink_to_fit();
}

void TVekgScriptData::LoadFromStream(TStream &Stream) {
  ReadFields(Stream);
  // Only the stored bytes are decoded when the size and the block disagree.
  size_t N = std::min(ScriptBytes.size(), static_cast<size_t>(std::max<int32_t>(0, ScriptSize)));
  TByteViewStream S(ScriptBytes.data(), static_cast<int64_t>(N));
  Commands.ReadFrom(S);
  // The branch block holds exactly BranchCount bytes; a stored block that
  // is shorter is completed with "no case to run".
  if (BranchCount < 0)
    BranchCount = 0;
  // With a BranchCount of 3 and two stored bytes the third becomes 255; with four stored bytes the
  // last is cut off.
  Branches.resize(static_cast<size_t>(BranchCount), 255);
}

void TVekgScriptData::SaveToStream(TStream &Stream) {
  // The commands are encoded before any field is written, because fields 1 and 2 save ScriptSize
  // and ScriptBytes, not the command list itself.
  TMemoryStream S;
  Commands.WriteTo(S);
  ScriptBytes = std::move(S.Bytes());
  ScriptSize = static_cast<int32_t>(ScriptBytes.size());
  WriteFields(Stream);
}

void TVekgScriptData::EnsureBranches(int32_t N) {
  // The block only grows here. Inner branches that are finished keep their bytes, and an opener
  // overwrites them when the indent is used again.
  if (BranchCount >= N)
    return;
  // New bytes read as "no case to run" until an opener writes them.
  Branches.resize(static_cast<size_t>(N), 255);
  BranchCount = N;
}

uint8_t &TVekgScriptData::Branch(int32_t Indent) {
  // A negative indent (damaged data) uses the first byte; an indent no
  // editor writes would grow the block without bound and is a list error.
  const int32_t I = std::max<int32_t>(0, Indent);
  if (I > MaxIndent)
    throw EListError(Indent);
  // The block is indexed by indent, so indent 2 on an empty block makes three bytes, all 255, and
  // returns the last. The reference holds only until the block grows again; do not keep it across
  // a call that may open a deeper branch.
  EnsureBranches(I + 1);
  return Branches[static_cast<size_t>(I)];
}

void TVekgScriptData::DumpDecoded(const std::string &Path, std::string &Out) {
  for (int32_t I = 0; I < Commands.Count(); ++I) {
    const TVekEventScriptLine &L = *Commands.Items(I);
    std::string V = "code " + std::to_string(L.Code) + " indent " + std::to_string(L.Indent) + " text " +
                    DumpQuote(L.Text) + " params [";
    for (size_t K = 0; K < L.Params.size(); ++K)
      V += (K ? ", " : "") + std::to_string(L.Params[K]);
    DumpLine(Out, Path + ".Commands[" + std::to_string(I) + "]", V + "]");
  }
}

TVekgScriptDataList::TVekgScriptDataList() : TCatalogOf(SMissingEvent) {}

// ---- the interpreter ----

TVekgBaseScripter::TVekgBaseScripter() : Anchor(std::make_shared<TVekgScripterAnchor>()) {
  // Branch targets hold the anchor and not the interpreter itself, so they can outlive the
  // interpreter and still find out that it is gone.
  Anchor->Scripter = this;
}

// Targets that still hold the anchor now find no interpreter: their Write gives false and their
// Read -1.
TVekgBaseScripter::~TVekgBaseScripter() { Anchor->Scripter = nullptr; }

void TVekgBaseScripter::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 1:
    V.BindList("Frames", &Frames);
    break;
  case 4:
    V.BindBoolean("MessageWaiting", &MessageWaiting, false);
    break;
  case 11:
    V.BindBoolean("EscapeEndsFrame", &EscapeEndsFrame, false);
    break;
  case 13:
    V.BindBoolean("WaitingForRoutes", &WaitingForRoutes, false);
    break;
  case 21:
    V.BindBoolean("WaitingForKeyInput", &WaitingForKeyInput, false);
    break;
  case 22:
    // The save form keeps the variable number in one byte. It is filled just before writing, and
    // LoadFromStream copies it back to KeyVariable after reading.
    if (!ForLoad)
      KeyVariableByte = static_cast<uint8_t>(KeyVariable & 0xFF);
    V.BindBlock("KeyVariable", &KeyVariableByte);
    break;
  case 23:
    V.BindBoolean("KeyAcceptDirections", &KeyAcceptDirections, false);
    break;
  case 24:
    V.BindBoolean("KeyAcceptDecision", &KeyAcceptDecision, false);
    break;
  case 25:
    V.BindBoolean("KeyAcceptCancel", &KeyAcceptCancel, false);
    break;
  case 26:
    V.BindBoolean("KeyAcceptDigits", &KeyAcceptDigits, false);
    break;
  case 27:
    V.BindBoolean("KeyAcceptOperators", &KeyAcceptOperators, false);
    break;
  case 28:
    V.BindBoolean("KeyAcceptShift", &KeyAcceptShift, false);
    break;
  case 31:
    V.BindInteger("WaitCount", &WaitCount, 0);
    break;
  case 32:
    V.BindInteger("KeyTimeVariable", &KeyTimeVariable, 0);
    break;
  case 35:
    V.BindBoolean("KeyAcceptDown", &KeyAcceptDown, false);
    break;
  case 36:
    V.BindBoolean("KeyAcceptLeft", &KeyAcceptLeft, false);
    break;
  case 37:
    V.BindBoolean("KeyAcceptRight", &KeyAcceptRight, false);
    break;
  case 38:
    V.BindBoolean("KeyAcceptUp", &KeyAcceptUp, false);
    break;
  case 41:
    V.BindBoolean("KeyTimed", &KeyTimed, false);
    break;
  case 42:
    V.BindBoolean("WaitingForKey", &WaitingForKey, false);
    break;
  }
}

void TVekgBaseScripter::Clear() {
  Frames.Clear();
  MessageWaiting = EscapeEndsFrame = WaitingForRoutes = WaitingForKeyInput = false;
  KeyVariable = 0;
  KeyVariableByte = 0;
  KeyAcceptDirections = KeyAcceptDecision = KeyAcceptCancel = KeyAcceptDigits = KeyAcceptOperators = false;
  KeyAcceptShift = KeyAcceptDown = KeyAcceptLeft = KeyAcceptRight = KeyAcceptUp = false;
  WaitCount = 0;
  KeyTimeVariable = 0;
  KeyTimed = WaitingForKey = false;
  KeyTimeCounter = 0;
}

void TVekgBaseScripter::LoadFromStream(TStream &Stream) {
  // Clearing comes first, so when the saved state belongs to another map the interpreter is left
  // empty and the fields are not read.
  Clear();
  if (!(VekgParty && VekgParty->SavedMapIsCurrent()))
    return;
  ReadFields(Stream);
  KeyVariable = KeyVariableByte;
  // The saved stack is renumbered from 1 as pushes expect, and every frame
  // gets a fresh name for branch references.
  for (int32_t I = 0; I < Frames.Count(); ++I) {
    TVekgScriptData *F = Frames.Items(I);
    F->SetId(I + 1);
    NameFrame(*F);
  }
}

bool TVekgBaseScripter::IsEmpty() const {
  // Tests the frames and every other field GetField binds against its default. KeyTimeCounter is
  // left out because it is not saved. A new saved field has to be added here, in GetField and in
  // Clear.
  return !IsRunning() && !MessageWaiting && !EscapeEndsFrame && !WaitingForRoutes && !WaitingForKeyInput &&
         !WaitingForKey && WaitCount == 0 && KeyVariable == 0 && KeyTimeVariable == 0 && !KeyTimed &&
         !KeyAcceptDirections && !KeyAcceptDecision && !KeyAcceptCancel && !KeyAcceptDigits &&
         !KeyAcceptOperators && !KeyAcceptShift && !KeyAcceptDown && !KeyAcceptLeft && !KeyAcceptRight &&
         !KeyAcceptUp;
}

// With an empty stack this asks for frame -1, and FrameAt throws.
TVekgScriptData &TVekgBaseScripter::TopFrame() const { return FrameAt(Frames.Count() - 1); }

TVekgScriptData &TVekgBaseScripter::FrameAt(int32_t I) const {
  if (I < 0 || I >= Frames.Count())
    throw Exception(SMissingEvent);
  return *Frames.Items(I);
}

// Ids are stack positions and are used again after a frame ends, so they cannot tell an old frame
// from its successor. The serial counts on with each push, which is what branch targets compare.
void TVekgBaseScripter::NameFrame(TVekgScriptData &Frame) { Frame.Serial = NextSerial++; }

TVekgScriptData &TVekgBaseScripter::PushUnchecked(const TVekEventScriptList &Commands, int32_t EventId) {
  // Ids run from 1 to Count without gaps, so Count + 1 is a new top frame. EndFrameBase relies on
  // the same numbering when it deletes the id equal to Count.
  TVekgScriptData &F = *Frames.GetOrCreate(Frames.Count() + 1);
  F.Clear();
  F.Commands.Assign(Commands);
  F.EventId = EventId;
  NameFrame(F);
  return F;
}

TVekgScriptData &TVekgBaseScripter::PushFrame(const TVekEventScriptList &Commands, int32_t EventId) {
  // The count is tested before the push, so a stack of exactly MaxCallDepth frames still takes one
  // more.
  if (Frames.Count() > MaxCallDepth)
    throw Exception(SStackOverflow);
  return PushUnchecked(Commands, EventId);
}

void TVekgBaseScripter::StartScript(int32_t EventId, const TVekEventScriptList &Commands) {
  // Drops all running frames and pending waits, so the new script is the bottom frame and its end
  // releases the event.
  Clear();
  PushUnchecked(Commands, EventId);
}

void TVekgBaseScripter::CallCommonEvent(int32_t Id) {
  if (Frames.Count() > MaxCallDepth)
    throw Exception(SStackOverflow);
  if (!DbCommonEvents)
    throw Exception(SMissingCommonEvent);
  // Event id 0 marks a frame that belongs to no map event: reference 10005 fails in it, and its
  // end releases no event.
  PushUnchecked(DbCommonEvents->GetById(Id)->Commands, 0);
}

void TVekgBaseScripter::EndFrameBase() {
  // Only the bottom frame releases its event. If event 7 calls a common event, ending the called
  // frame leaves event 7 busy and its face in place; ending the frame of event 7 itself turns it
  // back, frees it and clears the face.
  if (Frames.Count() == 1) {
    if (const int32_t Id = Frames.Items(0)->EventId; Id != 0) {
      // The event may be gone: a teleport during its script loaded another
      // map. Then there is nothing to release, and the frame still ends.
      if (TVekgCharacter *E = FindMapEvent(Id)) {
        E->UpdateFacing();
        E->Busy = false;
      }
      ReleaseFace();
    }
  }
  if (Frames.Count() > 0)
    Frames.DeleteById(Frames.Count());
  // The waits belong to the interpreter, not to a frame. They are dropped here so that the calling
  // frame goes on at its next command and does not sit out a wait of the ended one.
  MessageWaiting = WaitingForRoutes = WaitingForKeyInput = WaitingForKey = KeyTimed = false;
  KeyTimeCounter = 0;
  WaitCount = 0;
}

void TVekgBaseScripter::EndFrame() { EndFrameBase(); }

// ---- one step ----

bool TVekgBaseScripter::SettleWaits() {
  // 1. An escape that is to end the frame. Only the battle command sets the
  // flag, and the map interpreter takes its next step once that battle is
  // over and back on the map, so the result byte is that battle's.
  if (EscapeEndsFrame) {
    // The flag is lowered before the result is read, so one battle is judged once. Any result but
    // 1, also -1 for a target that is gone, lets the script go on.
    EscapeEndsFrame = false;
    if (BattleLinks().BattleEntry().ResultTarget.Read() == 1) {
      EndFrame();
      return false;
    }
  }
  // 2. The inn's answer, once the box has closed.
  TVekgScripterMessageLinks &Msg = ScripterMessageLinks();
  if (Msg.InnCheck()) {
    if (BoxVisible())
      return false;
    // Lowered before the answer is used, so the price is taken once. Choice 0 pays and rests; any
    // other answer does neither.
    Msg.SetInnCheck(false);
    if (Msg.ChoiceTarget().Read() == 0) {
      if (VekgPartyInfo)
        VekgPartyInfo->LoseGold(Msg.InnPrice());
      if (VekFieldScene)
        VekFieldScene->RestAtInn();
    }
  }
  // 3. Forced routes.
  if (WaitingForRoutes) {
    // One unfinished forced route of any character on the map holds the script. Without a map
    // there is nothing to wait for.
    if (VekgMap)
      for (int32_t I = 0; I < VekgMap->CharacterCount(); ++I)
        if (const TVekgCharacter *C = VekgMap->CharacterAt(I); C && C->RouteForced && !C->RouteCompleted)
          return false;
    WaitingForRoutes = false;
  }
  // 4. Key input.
  if (WaitingForKeyInput) {
    if (BoxVisible())
      return false;
    if (VekgSystem)
      VekgSystem->SetVariable(KeyVariable, KeyCode(true));
    RefreshAll();
    if (!VekgSystem || VekgSystem->GetVariable(KeyVariable) == 0)
      return false;
    WaitingForKeyInput = false;
    if (KeyTimed)
      VekgSystem->SetVariable(KeyTimeVariable, KeyTimeCounter / 6);
  }
  // 5. A wait for a key.
  if (WaitingForKey) {
    if (BoxVisible())
      return false;
    // The decision key ends this wait even when KeyAcceptDecision is off; other keys count only if
    // their accept flag is on.
    const bool Decision = GameInput && (GameInput->Pressed & (1u << ibDecision));
    if (Decision || KeyCode(true) != 0)
      WaitingForKey = false;
    else
      return false;
  }
  return true;
}

bool TVekgBaseScripter::ExecuteCommand() {
  // False from here means that no command ran, and the run loops then stop for this frame. That
  // includes the case where settling an escape has just ended the frame.
  if (!SettleWaits())
    return false;
  if (Frames.Count() == 0)
    AssertFailure("VGD_Scripter", 3288);
  TVekgScriptData &Frame = TopFrame();
  const TVekEventScriptLine *Line = Frame.Current();
  if (!Line)
    AssertFailure("VGD_Scripter", 3290);
  // A code without a table entry has neither guard nor handler and is simply passed over.
  const TCommandEntry *Entry = CommandTable().Find(Line->Code);
  if (Entry) {
    // A guard that holds returns before LineIndex moves, so the same command is tried again on the
    // next frame.
    if (Entry->Guard == TCommandGuard::Message && MessageGuardHolds())
      return false;
    if (Entry->Guard == TCommandGuard::WhileVisible && VisibleGuardHolds())
      return false;
  }
  // Must come before the command acts. Handlers that skip or branch start from the line after
  // their own, a parallel script's EndFrame sets the index to 0, and the frame and line may no
  // longer exist once EndFrame returns.
  Frame.LineIndex += 1;
  if (Line->Code == ecEndOfList)
    EndFrame();
  else if (Entry && Entry->Handler)
    Entry->Handler(*this, Frame, *Line);
  return true;
}

bool TVekgBaseScripter::MessageGuardHolds() {
  // A box that was open and has begun to close does not hold back a message command, so the next
  // page can follow at once. The stricter guard below waits until the box is gone.
  return BoxVisible() && !(MessageLinks().MessageCloseStep() > 0 && ScripterMessageLinks().WasOpen());
}

bool TVekgBaseScripter::VisibleGuardHolds() { return BoxVisible(); }

// ---- branching ----

void TVekgBaseScripter::SkipToSameIndent(TVekgScriptData &Frame, const TVekEventScriptLine &Line) {
  for (;;) {
    const TVekEventScriptLine *L = Frame.Commands.Items(Frame.LineIndex);
    // A list without the branch's end line fails as a list index error.
    if (!L)
      throw EListError(Frame.LineIndex);
    if (L->Indent == Line.Indent)
      return;
    ++Frame.LineIndex;
  }
}

bool TVekgBaseScripter::RunCase(TVekgScriptData &Frame, const TVekEventScriptLine &Line, int32_t CaseNumber) {
  uint8_t &B = Frame.Branch(Line.Indent);
  if (B != CaseNumber) {
    SkipToSameIndent(Frame, Line);
    return false;
  }
  // Marks the choice as used up. If the byte was 1, the line for case 1 runs its body, and later
  // case lines at this indent compare with 255 and are skipped.
  B = 255;
  return true;
}

void TVekgBaseScripter::OpenBranch(TVekgScriptData &Frame, const TVekEventScriptLine &Line, bool Holds) {
  // A condition that holds stores 0, so the body runs and the byte becomes 255. One that fails
  // stores 1, so RunCase skips the body and a following line for case 1 matches.
  Frame.Branch(Line.Indent) = Holds ? 0 : 1;
  RunCase(Frame, Line, 0);
}

TVekgBranchTarget TVekgBaseScripter::BranchTarget(TVekgScriptData &Frame, int32_t Indent) {
  // Creates the byte now, so an indent that is too large fails here and not when the answer
  // arrives. The target gets the same clamped indent that Branch uses.
  Frame.Branch(Indent);
  return TVekgBranchTarget(Anchor, Frame.Serial, std::max<int32_t>(0, Indent));
}

// ---- helpers for handlers ----

int32_t TVekgBaseScripter::Value(int32_t A, int32_t B) {
  // Kind 0 is the number itself and kind 1 the variable with that number; any other kind gives 0.
  if (A == 0)
    return B;
  if (A == 1)
    return VekgSystem ? VekgSystem->GetVariable(B) : 0;
  return 0;
}

TVekgCharacter *TVekgBaseScripter::FindMapEvent(int32_t Id) {
  if (VekgMap)
    for (const auto &E : VekgMap->EventList)
      if (E && E->Id == Id)
        return E.get();
  return nullptr;
}

TVekgCharacter &TVekgBaseScripter::MapEvent(int32_t Id) {
  if (TVekgCharacter *E = FindMapEvent(Id))
    return *E;
  throw Exception(SMissingEvent);
}

TVekgCharacter &TVekgBaseScripter::ResolveCharacter(int32_t Ref, const TVekgScriptData &Frame) const {
  switch (Ref) {
  case 10001:
    if (VekgParty)
      return *VekgParty;
    break;
  case 10002:
  case 10003:
  case 10004:
    // 10002 to 10004 become vehicles 1 to 3.
    if (TVekgCharacter *V = VehicleLinks().Vehicle(Ref - 10001))
      return *V;
    break;
  case 10005:
    if (Frame.EventId != 0)
      return MapEvent(Frame.EventId);
    break;
  default:
    return MapEvent(Ref);
  }
  throw Exception(SMissingEvent);
}

void TVekgBaseScripter::RefreshAll() {
  if (VekgMap)
    VekgMap->RefreshPages();
}

void TVekgBaseScripter::ForEachHero(int32_t P0, int32_t P1, const std::function<void(int32_t HeroId)> &Action) {
  auto One = [&](int32_t Id) {
    if (!VekgPlayer)
      throw Exception(SMissingHero);
    VekgPlayer->GetById(Id);
    Action(Id);
  };
  // P0 0 means the whole party, 1 the hero P1, and anything else the hero whose id is in variable
  // P1.
  if (P0 == 0) {
    if (!VekgPartyInfo || VekgPartyInfo->GetMemberCount() == 0)
      return;
    // The members are noted first: an action may change the party.
    std::vector<int32_t> Ids;
    for (int32_t S = 0; S < VekgPartyInfo->GetMemberCount(); ++S)
      Ids.push_back(VekgPartyInfo->GetMemberId(S));
    for (int32_t Id : Ids)
      One(Id);
  } else if (P0 == 1) {
    One(P1);
  } else {
    One(Value(1, P1));
  }
  // Checked once after the last hero, and only in scene 0. An empty party has already returned
  // above.
  if (VekgSystem && VekgSystem->SceneNumber == 0 && VekFieldScene)
    VekFieldScene->CheckGameOver();
}

int32_t TVekgBaseScripter::KeyCode(bool PressedOnly) const {
  if (!GameInput)
    return 0;
  const uint32_t Mask = PressedOnly ? static_cast<uint32_t>(GameInput->Pressed) : static_cast<uint32_t>(GameInput->Buttons);
  auto Bit = [Mask](int32_t B) { return (Mask & (1u << B)) != 0; };
  // Later tests override earlier ones, so when several accepted keys are down the last match wins:
  // decision with shift gives 7, digits 1 and 3 give 13.
  int32_t R = 0;
  if (KeyAcceptDirections) {
    if (PressedOnly)
      R = Bit(ibUp) ? 4 : Bit(ibRight) ? 3 : Bit(ibLeft) ? 2 : Bit(ibDown) ? 1 : 0;
    else
      R = GameInput->Direction / 2;
  }
  if (KeyAcceptDecision && Bit(ibDecision))
    R = 5;
  if (KeyAcceptCancel && Bit(ibCancel))
    R = 6;
  if (KeyAcceptDigits)
    for (int32_t D = 0; D <= 9; ++D)
      if (Bit(ibDigit0 + D))
        R = 10 + D;
  if (KeyAcceptOperators)
    for (int32_t K = 0; K < 5; ++K)
      if (Bit(ibPlus + K))
        R = 20 + K;
  if (KeyAcceptShift && Bit(ibShift))
    R = 7;
  if (KeyAcceptDown && Bit(ibDown))
    R = 1;
  if (KeyAcceptLeft && Bit(ibLeft))
    R = 2;
  if (KeyAcceptRight && Bit(ibRight))
    R = 3;
  if (KeyAcceptUp && Bit(ibUp))
    R = 4;
  return R;
}

// ---- message pages from the queue ----

bool TVekgBaseScripter::TakeQueuedMessages(bool BattleStrip) {
  TVekgScripterMessageLinks &Msg = ScripterMessageLinks();
  if (Msg.QueueEmpty())
    return false;
  // True tells the caller to stop for this frame. Text stays queued while a box is up, except at
  // close step 1, when the next page may take over.
  if (BoxVisible() && MessageLinks().MessageCloseStep() != 1)
    return true;
  if (VekgSystem)
    VekgSystem->FaceShown = false;
  if (BattleStrip) {
    Msg.SetupBattle();
    // The battle strip shows one line at a time; blank lines are skipped.
    while (!Msg.QueueEmpty() && Msg.LineCount() == 0) {
      std::string L = Msg.TakeQueuedLine();
      if (!L.empty())
        Msg.AddLine(L);
    }
  } else {
    Msg.OpenPage();
    // A page takes up to four lines. Leading blanks are dropped and a blank after text ends the
    // page: blank, A, B, blank, C gives a page with A and B, and C is left for the next.
    while (!Msg.QueueEmpty() && Msg.LineCount() < 4) {
      std::string L = Msg.TakeQueuedLine();
      if (L.empty()) {
        if (Msg.LineCount() > 0)
          break;
        continue;
      }
      Msg.AddLine(L);
    }
  }
  // If the queue held only blanks, the box just set up has nothing to show and is closed again.
  if (Msg.LineCount() > 0)
    MessageWaiting = true;
  else
    MessageLinks().CloseMessage();
  return true;
}

// ---- the map interpreter ----

TVekgScripter::TVekgScripter() : Links(std::make_unique<TMapInterpreterLinks>(*this)) {
  Clear();
}

TVekgScripter::~TVekgScripter() {
  // The seam is reset only if it still points to this object, so an interpreter installed since
  // then stays connected.
  if (&InterpreterLinks() == Links.get())
    SetInterpreterLinks(nullptr);
}

bool TVekgScripter::AutoStart() {
  if (DbCommonEvents)
    for (int32_t I = 0; I < DbCommonEvents->Count(); ++I) {
      const TVekCommonEventItem &E = *DbCommonEvents->Items(I);
      if (WantsAutoStart(E)) {
        // At most one common event and one map event are pushed per call. If both start, the map
        // event lies on top and runs first; the common event follows when it ends.
        PushUnchecked(E.Commands, 0);
        ReleaseFace();
        break;
      }
    }
  if (VekgMap && VekMap)
    for (const auto &E : VekgMap->EventList) {
      if (!E || !E->ScriptStarted())
        continue;
      // The request is taken down before the active test, so an inactive event's request is
      // dropped and does not come back on the next call.
      E->SetScriptStarted(false);
      if (!E->Active)
        continue;
      const TVekEventPageItem *Page = VekMap->Events.GetById(E->Id)->Pages.GetById(E->CurrentPageId());
      TVekgScriptData &F = PushUnchecked(Page->Commands, E->Id);
      F.StartedByKey = E->ScriptStartedByKey();
      ReleaseFace();
      break;
    }
  return IsRunning();
}

void TVekgScripter::UpdateMap() {
  if (!ScripterBattleLinks().MonstersMayAct())
    return;
  // The step limit keeps a script that loops without waiting from holding up the frame; it goes on
  // from the same place next time.
  for (int32_t N = StepsPerFrame; N > 0; --N) {
    if (WaitCount > 0) {
      // A wait uses up the whole frame: with WaitCount 3, three calls return here and the fourth
      // runs a command.
      --WaitCount;
      return;
    }
    // In test play, holding F10 ends one stack frame per call. The box and the party's forced
    // route are ended too, as they would outlast the script.
    if (IsTestPlay && Platform::Current().keys && Platform::Current().keys->IsKeyHeld(VK::F10)) {
      if (IsRunning()) {
        MessageLinks().CloseMessage();
        if (VekgParty)
          VekgParty->CancelForcedRoute();
        EndFrame();
      }
      return;
    }
    if (TakeQueuedMessages(false))
      return;
    if (!IsRunning() && !AutoStart())
      return;
    // A fully open box stops everything. Once it is closing the loop goes on, and each command's
    // guard decides whether it must still wait.
    if (BoxVisible() && MessageLinks().MessageCloseStep() == 0)
      return;
    if (VekgParty && (VekgParty->Boarding || VekgParty->Leaving))
      return;
    if (VehicleLinks().AirshipAscent() > 0 || VehicleLinks().AirshipDescent() > 0)
      return;
    // While a key wait is pending ExecuteCommand returns false and ends the loop, so this rises
    // once per frame and measures the time waited.
    if (KeyTimed)
      ++KeyTimeCounter;
    if (!ExecuteCommand())
      return;
    if (!VekgSystem || VekgSystem->SceneNumber != 0)
      return;
  }
}

// ---- parallel interpreters ----

void TVekgRegularScripter::EndFrame() {
  // The bottom frame of a parallel script is never removed, only rewound to its first line. Called
  // frames above it end in the normal way.
  if (Frames.Count() <= 1) {
    if (Frames.Count() == 1)
      Frames.Items(0)->LineIndex = 0;
    return;
  }
  EndFrameBase();
}

void TVekgRegularScripter::UpdateParallel() {
  for (int32_t N = StepsPerFrame; N > 0; --N) {
    if (!IsRunning())
      return;
    if (WaitCount > 0) {
      --WaitCount;
      return;
    }
    if (MessageWaiting && BoxVisible())
      return;
    MessageWaiting = false;
    if (KeyTimed)
      ++KeyTimeCounter;
    if (!ExecuteCommand())
      return;
    if (!IsRunning())
      return;
    // An event no longer on the map counts as erased.
    if (const int32_t Id = TopFrame().EventId; Id != 0) {
      const TVekgCharacter *E = FindMapEvent(Id);
      if (!E || !E->Active)
        return;
    }
    if (!VekgSystem || VekgSystem->SceneNumber != 0)
      return;
    // Index 0 after a step means the script has just been rewound, so a pass ends here and the
    // next one starts on the next frame.
    if (Frames.Count() == 1 && Frames.Items(0)->LineIndex == 0)
      return;
  }
}

// ---- the battle interpreter ----

void TVekgBattleScripter::Clear() {
  TVekgBaseScripter::Clear();
  // The page marks are this class's own state, so the base Clear does not reset them.
  PageRun.fill(false);
}

void TVekgBattleScripter::EndFrame() {
  EndFrameBase();
  // Happens at the end of every frame, called ones included, not just when the battle script
  // finishes.
  if (GameInput)
    GameInput->Flush();
}

void TVekgBattleScripter::UpdateBattle() {
  for (int32_t N = StepsPerFrame; N > 0; --N) {
    if (!IsRunning())
      return;
    if (WaitCount > 0) {
      --WaitCount;
      return;
    }
    if (TakeQueuedMessages(true))
      return;
    if (MessageWaiting && BoxVisible())
      return;
    MessageWaiting = false;
    if (KeyTimed)
      ++KeyTimeCounter;
    // Comes after the message steps, so queued text is still shown when no enemy is left alive,
    // but no further command runs.
    if (!ScripterBattleLinks().AnyEnemyAlive())
      return;
    if (!ExecuteCommand()) {
      ScripterBattleLinks().SetRunEvents(false);
      return;
    }
  }
}

} // namespace fbw
