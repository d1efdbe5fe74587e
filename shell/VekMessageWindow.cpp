// The message box (see the header): opening pages, expanding the codes a
// line carries when it is added, typing frame by frame, the choices, the
// number input and the inn's price check, and drawing the face, the pause
// arrow and the gold window over the box.
#include "shell/VekMessageWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "battlers/VGD_Player.h"
#include "media/Exceptions.h"
#include "media/MultiInput.h"
#include "media/NimbraSheet.h"
#include "platform/GlyphRaster.h"
#include "shell/DisplayAccess.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw {

TVekMessageWindow *VekMessageWindow = nullptr;

namespace {

constexpr uint32_t DecisionBit = 1u << ibDecision;
constexpr uint32_t CancelBit = 1u << ibCancel;

uint32_t Pressed() { return GameInput ? static_cast<uint32_t>(GameInput->Pressed) : 0u; }
bool ShiftHeld() { return GameInput && (GameInput->Buttons & (1u << ibShift)); }

void PlaySystemSound(TSystemSoundSlot Slot) {
  if (VekgSystem)
    VekgSystem->PlaySound(VekgSystem->GetSystemSound(Slot));
}

bool IsLead(char C) { return GlyphRaster::IsLeadByte(static_cast<uint8_t>(C)); }

bool IsBracketCode(char C) {
  return C == 'V' || C == 'v' || C == 'N' || C == 'n' || C == 'C' || C == 'c' || C == 'S' || C == 's';
}

// The number in square brackets that starts at At (just after the code
// letter). The value is the longest leading part of the text inside that
// reads as a decimal integer (-1 when none); End is the position after the
// closing bracket. False when no bracket follows or none closes it: such a
// code is shown as text rather than read past the end of its line.
bool ReadBracketNumber(std::string_view Text, size_t At, int32_t &Value, size_t &End) {
  if (At >= Text.size() || Text[At] != '[')
    return false;
  const size_t Close = Text.find(']', At + 1);
  if (Close == std::string_view::npos)
    return false;
  std::string_view Inner = Text.substr(At + 1, Close - At - 1);
  size_t I = 0;
  bool Negative = false;
  if (I < Inner.size() && (Inner[I] == '-' || Inner[I] == '+'))
    Negative = Inner[I++] == '-';
  int64_t N = 0;
  size_t Digits = 0;
  while (I < Inner.size() && Inner[I] >= '0' && Inner[I] <= '9') {
    // Far too many digits stay at the largest 32-bit value instead of overflowing.
    N = std::min<int64_t>(N * 10 + (Inner[I] - '0'), INT32_MAX);
    ++I, ++Digits;
  }
  Value = Digits == 0 ? -1 : static_cast<int32_t>(Negative ? -N : N);
  End = Close + 1;
  return true;
}

std::string HeroName(int32_t Id) {
  if (!VekgPlayer)
    throw Exception(SMissingHero);
  if (Id == 0) {
    if (VekgPartyInfo && VekgPartyInfo->GetMemberCount() > 0)
      if (TVekgPlayerItem *Leader = VekgPartyInfo->GetMember(0))
        return Leader->GetName();
  }
  return VekgPlayer->GetById(Id)->GetName();
}

// A name is text, never codes: its single-byte backslashes are doubled so
// the box draws them.
std::string AsText(const std::string &Name) {
  std::string Out;
  for (size_t I = 0; I < Name.size(); ++I) {
    if (IsLead(Name[I]) && I + 1 < Name.size()) {
      Out.push_back(Name[I]);
      Out.push_back(Name[++I]);
      continue;
    }
    Out.push_back(Name[I]);
    if (Name[I] == '\\')
      Out.push_back('\\');
  }
  return Out;
}

// One left-to-right pass that replaces the codes Replace answers for;
// double-byte characters and doubled backslashes pass unchanged.
template <class TReplace> std::string ExpandPass(std::string_view Text, TReplace &&Replace) {
  std::string Out;
  Out.reserve(Text.size());
  size_t I = 0;
  while (I < Text.size()) {
    if (IsLead(Text[I]) && I + 1 < Text.size()) {
      Out.append(Text.substr(I, 2));
      I += 2;
      continue;
    }
    if (Text[I] == '\\' && I + 1 < Text.size()) {
      if (Text[I + 1] == '\\') {
        Out.append("\\\\");
        I += 2;
        continue;
      }
      if (size_t Next; Replace(Text, I, Out, Next)) {
        I = Next;
        continue;
      }
    }
    Out.push_back(Text[I++]);
  }
  return Out;
}

} // namespace

TVekMessageWindow::TVekMessageWindow() : GoldWindow(std::make_unique<TVekGoldWindow>()) {
  Position = VekgSystem ? VekgSystem->MessagePosition : 2;
}

TVekMessageWindow::~TVekMessageWindow() {
  if (VekMessageWindow == this)
    VekMessageWindow = nullptr;
}

bool TVekMessageWindow::FaceOnLeft() const {
  return VekgSystem && VekgSystem->IsFaceShown() && !VekgSystem->FaceRight;
}

// ---- pages and lines ----

void TVekMessageWindow::ClearPageState() {
  Lines.clear();
  Columns = 1;
  ItemCount = 0;
  ItemLeft = 14;
  ItemWidth = Width - 28;
  CurrentLine = CurrentChar = CurrentX = 0;
  TextColor = 0;
  TextSpeed = 1;
  WaitCounter = 0;
  WaitingForKey = CloseWithoutKey = false;
  CancelChoice = 0;
  ChoiceTarget.Reset();
  NumberValue = NumberDigits = NumberVariable = 0;
  InnCheck = false;
}

void TVekMessageWindow::OpenPage() {
  if (CurrentSceneNumber() != SceneMap) {
    Position = 0;
    Setup(0, 0, 320, 80, false);
  } else {
    Position = VekgSystem ? VekgSystem->MessagePosition : 2;
    if (VekgSystem && VekgSystem->MessageAvoidHero && VekgParty) {
      const int32_t HeroY = VekgParty->ScreenY();
      if (Position == 1)
        Position = HeroY < 120 ? 2 : 0;
      else if (HeroY <= 112)
        Position = 2;
      else if (HeroY >= 152)
        Position = 0;
    }
    Setup(0, Position * 80, 320, 80, !WasOpen);
    WasOpen = true;
    // The transparent message style shows only the text, the face, the cursor and the arrows.
    if (Style == 1) {
      Surface.FillRect(Surface.BoundsRect(), 0);
      Background.FillRect(Background.BoundsRect(), 0);
      Surface.Transparent = true;
    }
  }
  ClearPageState();
}

void TVekMessageWindow::SetupBattle() {
  Position = 0;
  Setup(0, 0, 320, 32, false);
  ClearPageState();
  TextSpeed = 0;
}

std::string TVekMessageWindow::ExpandLine(std::string_view Text) {
  std::string First = ExpandPass(Text, [](std::string_view T, size_t At, std::string &Out, size_t &Next) {
    const char C = T[At + 1];
    if (C == '_') {
      Out.push_back('\x01');
      Next = At + 2;
      return true;
    }
    if (C != 'V' && C != 'v')
      return false;
    int32_t Id = -1;
    if (!ReadBracketNumber(T, At + 2, Id, Next))
      return false;
    Out += std::to_string(VekgSystem ? VekgSystem->GetVariable(Id) : 0);
    return true;
  });
  return ExpandPass(First, [](std::string_view T, size_t At, std::string &Out, size_t &Next) {
    const char C = T[At + 1];
    if (C != 'N' && C != 'n')
      return false;
    int32_t Id = -1;
    if (!ReadBracketNumber(T, At + 2, Id, Next))
      return false;
    Out += AsText(HeroName(Id));
    return true;
  });
}

void TVekMessageWindow::AddLine(std::string_view Text) {
  if (LineCount() >= MaxLines)
    return;
  std::string Line = ExpandLine(Text);
  const bool OpensGold = Lines.empty() && Line.size() >= 2 && Line[0] == '\\' && Line[1] == '$';
  Lines.push_back(std::move(Line));
  if (OpensGold)
    ShowGoldWindow();
}

void TVekMessageWindow::AddChoice(std::string_view Text) {
  if (ItemCount == 0)
    ItemTop = LineCount() * 16 + 8;
  std::string Line = "  ";
  Line.append(Text);
  AddLine(Line);
  ++ItemCount;
}

void TVekMessageWindow::ShowGoldWindow() {
  if (CurrentSceneNumber() != SceneMap)
    return;
  if (GoldWindow->IsVisible() && GoldWindow->CloseStep == 0)
    return;
  bool HiddenNow = false;
  if (GoldWindow->CloseStep == 1) {
    GoldWindow->Hide();
    HiddenNow = true;
  }
  GoldWindow->SetupAndRefresh(232, Position == 0 ? 208 : 0, 88, 32, !HiddenNow);
}

// ---- opening and closing ----

void TVekMessageWindow::Hide() {
  Lines.clear();
  GoldWindow->Hide();
  WasOpen = false;
  TVekWindow::Hide();
}

void TVekMessageWindow::Close() {
  GoldWindow->Close();
  TVekWindow::Close();
  if (CurrentSceneNumber() == SceneBattle)
    Hide();
}

// ---- per frame ----

void TVekMessageWindow::Update() {
  if (!IsVisible())
    return;
  TVekWindow::Update();
  GoldWindow->Update();
  if (OpenStep != 8)
    return;
  if (WaitCounter > 0) {
    --WaitCounter;
    return;
  }
  if (WaitingForKey) {
    if (!(Pressed() & (DecisionBit | CancelBit)))
      return;
    WaitingForKey = false;
  }
  InstantTyping = IsTestPlay && ShiftHeld();
  if (!PageTyped()) {
    TypeText();
    return;
  }
  if (!Active && NumberDigits > 0)
    StartNumberInput();
  if (!Active) {
    if (CloseWithoutKey || (Pressed() & (DecisionBit | CancelBit)))
      Close();
    return;
  }
  if (NumberDigits == 0)
    UpdateChoices();
  else
    UpdateNumberInput();
}

void TVekMessageWindow::TypeText() {
  const int32_t Left = FaceOnLeft() ? 80 : 8;
  const int32_t RightLimit = VekgSystem && VekgSystem->IsFaceShown() ? 226 : 298;
  while (!PageTyped()) {
    const std::string &L = Lines[static_cast<size_t>(CurrentLine)];
    const size_t Size = L.size();
    size_t At = static_cast<size_t>(CurrentChar);
    // a. Control codes at the typing position.
    while (At < Size && L[At] == '\\' && At + 1 < Size) {
      const char C = L[At + 1];
      if (C == '\\') {
        ++At; // the second backslash is typed as text
        break;
      }
      if (IsBracketCode(C)) {
        int32_t N = -1;
        size_t End = 0;
        if (!ReadBracketNumber(L, At + 2, N, End) || C == 'V' || C == 'v' || C == 'N' || C == 'n')
          break; // shown as text
        if (C == 'C' || C == 'c') {
          if (N >= 0 && N < 20)
            TextColor = N;
        } else {
          TextSpeed = std::clamp(N, 1, 20);
        }
        At = End;
        continue;
      }
      switch (C) {
      case '!':
        WaitingForKey = true;
        FrameCounter = 0;
        break;
      case '$':
        ShowGoldWindow();
        break;
      case '.':
        if (!InstantTyping)
          WaitCounter = 15;
        break;
      case '|':
        if (!InstantTyping)
          WaitCounter = 60;
        break;
      case '>':
        InstantTyping = true;
        break;
      case '<':
        InstantTyping = false;
        break;
      case '^':
        CloseWithoutKey = true;
        break;
      default:
        break; // not a code: skipped with its backslash
      }
      At += 2;
      if (!InstantTyping) {
        CurrentChar = static_cast<int32_t>(At);
        WaitCounter = std::max(WaitCounter, TextSpeed - 1);
        return;
      }
    }
    CurrentChar = static_cast<int32_t>(At);
    // b. The piece typed in this step.
    size_t Bytes = 0;
    if (At < Size) {
      Bytes = 1;
      if (At + 1 < Size) {
        const char B0 = L[At], B1 = L[At + 1];
        // A lead byte is tested first, so a double-byte character is typed
        // whole whatever its second byte is.
        if (IsLead(B0))
          Bytes = 2;
        else if (!(IsLead(B1) || B1 == '\\' || (B1 == '$' && B0 != '$')))
          Bytes = TextSpeed > 1 && B0 != '$' ? 1 : 2;
      }
    }
    const std::string_view Piece = std::string_view(L).substr(At, Bytes);
    // c. Drawn unless it lies past the right edge; it advances all the same.
    if (Bytes > 0 && CurrentX <= RightLimit)
      DrawText(CurrentX + Left, CurrentLine * 16 + 8, Piece, static_cast<TSystemColor>(TextColor), true);
    // d. Advance.
    CurrentChar += static_cast<int32_t>(Bytes);
    CurrentX += 6 * static_cast<int32_t>(Bytes);
    if (Piece == "$$")
      CurrentX -= 6;
    CurrentX -= 3 * static_cast<int32_t>(std::count(Piece.begin(), Piece.end(), '\x01'));
    if (static_cast<size_t>(CurrentChar) >= Size) {
      CurrentChar = CurrentX = 0;
      ++CurrentLine;
      InstantTyping = IsTestPlay && ShiftHeld();
    }
    // e. Lines remain: go on at once when typing instantly, else end the frame.
    if (!PageTyped()) {
      if (InstantTyping)
        continue;
      if (TextSpeed > 1)
        WaitCounter = std::max(WaitCounter, static_cast<int32_t>(Bytes) * TextSpeed / 2);
      return;
    }
  }
  // f. The last line is done.
  FrameCounter = 0;
  if (ItemCount > 0) {
    if (VekgSystem && VekgSystem->IsFaceShown()) {
      ItemWidth = Width - 100;
      ItemLeft = VekgSystem->FaceRight ? 14 : 86;
    }
    SetActive(true);
  }
  WaitCounter = 1;
}

void TVekMessageWindow::StartNumberInput() {
  // More digits than a 32-bit value holds are cut to nine.
  NumberDigits = std::min(NumberDigits, 9);
  Columns = ItemCount = NumberDigits;
  ItemLeft = FaceOnLeft() ? 92 : 20;
  ItemTop = LineCount() * 16 + 8;
  ItemWidth = 6;
  ColumnWidth = 12;
  SetActive(true);
}

void TVekMessageWindow::UpdateChoices() {
  const uint32_t Keys = Pressed();
  if (Keys & DecisionBit) {
    if (InnCheck && Index == 0 && VekgPartyInfo && VekgPartyInfo->GetGold() < InnPrice) {
      PlaySystemSound(ssBuzzer);
      return;
    }
    PlaySystemSound(ssDecision);
    if (!ChoiceTarget.IsSet())
      AssertFailure("GameWindows", 1283);
    ChoiceTarget.Write(static_cast<uint8_t>(Index));
    Close();
    return;
  }
  if ((Keys & CancelBit) && CancelChoice != 0) {
    PlaySystemSound(ssCancel);
    ChoiceTarget.Write(static_cast<uint8_t>(CancelChoice - 1));
    Close();
  }
}

void TVekMessageWindow::UpdateNumberInput() {
  const uint32_t Keys = InputRepeated();
  char Digits[16];
  std::snprintf(Digits, sizeof Digits, "%.*d", static_cast<int>(NumberDigits), NumberValue);
  const size_t Count = std::char_traits<char>::length(Digits);
  const size_t At = Count - static_cast<size_t>(NumberDigits) + static_cast<size_t>(std::max(Index, 0));
  if (At < Count) {
    int32_t Digit = Digits[At] - '0';
    if (Keys & 1u) {
      Digit = (Digit + 9) % 10;
      PlaySystemSound(ssCursor);
    }
    if (Keys & 8u) {
      Digit = (Digit + 1) % 10;
      PlaySystemSound(ssCursor);
    }
    Digits[At] = static_cast<char>('0' + Digit);
    NumberValue = static_cast<int32_t>(std::strtol(Digits, nullptr, 10));
  }
  if (Pressed() & DecisionBit) {
    PlaySystemSound(ssDecision);
    if (VekgSystem)
      VekgSystem->SetVariable(NumberVariable, NumberValue);
    Close();
  }
}

// ---- drawing ----

void TVekMessageWindow::Draw() {
  TNimbraBoard &Board = ScreenBoard();
  if (IsVisible() && Active && NumberDigits > 0) {
    char Digits[16];
    std::snprintf(Digits, sizeof Digits, "%.*d", static_cast<int>(NumberDigits), NumberValue);
    for (int32_t I = 0; I < NumberDigits && Digits[I]; ++I) {
      TRect Cell;
      GetItemRect(I, Cell);
      Contents.FillRect(Cell, 0);
      DrawText(ItemLeft + 12 * I, LineCount() * 16 + 8, std::string_view(Digits + I, 1), 0, false);
      DrawCell(I, I == Index);
    }
  }
  TVekWindow::Draw();
  if (!IsVisible())
    return;
  if (OpenStep == 8 && VekgSystem && VekgSystem->IsFaceShown()) {
    TNimbraSheet &Face = VekgSystem->GetFaceSheet();
    Board.Draw(VekgSystem->FaceRight ? X + 256 : X + 16, Y + 16, Face, Face.BoundsRect());
  }
  const bool Waits = WaitingForKey || PageTyped();
  if (!Active && OpenStep == 8 && CloseStep == 0 && (FrameCounter / 20) % 2 == 0 && NumberDigits == 0 && Waits &&
      !CloseWithoutKey)
    if (TShellContext *Context = ShellContext(); Context && Context->SystemGraphic())
      Context->SystemGraphic()->DrawDownArrow(Board, X + Width / 2 - 8, Y + Height - 8);
  GoldWindow->Draw();
}

} // namespace fbw
