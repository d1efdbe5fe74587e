// Message commands: show a message (with the lines that continue it),
// show choices, input a number, and the inn. They fill one page of at most
// four lines in the message box, join choices or a number input to a
// message when they fit on its page, and leave the player's choice to the
// message box, which writes it into the branch byte of the running frame.
#include <string>

#include "data/DataBaseObj.h"
#include "data/VD_Event.h"
#include "data/VD_Vocabulary.h"
#include "shell/VekMessageWindow.h"
#include "world/SaveData.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

void NewPage(TVekMessageWindow &Box) {
  if (VekgSystem)
    VekgSystem->FaceShown = true;
  Box.OpenPage();
}

// A new page, unless the box shows one that is not closing: then the
// choices or the number input join it.
void PageForChoices(TVekMessageWindow &Box) {
  if (!Box.IsVisible() || Box.CloseStep > 0)
    NewPage(Box);
}

void CmdShowChoices(S_ &S, F_ &F, const L_ &L) {
  TVekMessageWindow *Box = VekMessageWindow;
  if (!Box)
    return;
  PageForChoices(*Box);
  Box->CancelChoice = L.GetParam(0);
  for (int32_t I = F.LineIndex; I < F.Commands.Count(); ++I) {
    const L_ &Case = *F.Commands.Items(I);
    if (Case.Indent != L.Indent)
      continue;
    if (Case.Code != ecChoiceCase || Case.GetParam(0) >= 4)
      break;
    Box->AddChoice(Case.Text);
  }
  S.MessageWaiting = true;
  Box->ChoiceTarget = S.BranchTarget(F, L.Indent);
}

void CmdInputNumber(S_ &S, F_ &, const L_ &L) {
  TVekMessageWindow *Box = VekMessageWindow;
  if (!Box)
    return;
  PageForChoices(*Box);
  Box->NumberDigits = L.GetParam(0);
  Box->NumberVariable = L.GetParam(1);
  S.MessageWaiting = true;
}

// The case lines of a choice opener at Index: those of its indent that
// follow it, other indents passed over, up to the first line of its indent
// that is no case; a cancel case of type 5 is not shown.
int32_t ChoiceLines(const F_ &F, int32_t Index) {
  const L_ &Opener = *F.Commands.Items(Index);
  int32_t N = 0;
  for (int32_t I = Index + 1; I < F.Commands.Count(); ++I) {
    const L_ &Case = *F.Commands.Items(I);
    if (Case.Indent != Opener.Indent)
      continue;
    if (Case.Code != ecChoiceCase)
      break;
    ++N;
  }
  return Opener.GetParam(0) == 5 ? N - 1 : N;
}

void CmdShowMessage(S_ &S, F_ &F, const L_ &L) {
  TVekMessageWindow *Box = VekMessageWindow;
  if (!Box)
    return;
  NewPage(*Box);
  Box->AddLine(L.Text);
  while (const L_ *Next = F.Current()) {
    if (Next->Code != ecMessageContinuation)
      break;
    Box->AddLine(Next->Text);
    ++F.LineIndex;
  }
  S.MessageWaiting = true;
  const L_ *Next = F.Current();
  if (!Next)
    return;
  if (Next->Code == ecShowChoices && Box->LineCount() + ChoiceLines(F, F.LineIndex) <= 4) {
    ++F.LineIndex;
    CmdShowChoices(S, F, *Next);
  } else if (Next->Code == ecInputNumber && Box->LineCount() < 4) {
    ++F.LineIndex;
    CmdInputNumber(S, F, *Next);
  }
}

void CmdInn(S_ &S, F_ &F, const L_ &L) {
  TVekMessageWindow *Box = VekMessageWindow;
  TVekVocabularyInn *Terms = DbVocabulary ? DbVocabulary->GetInnTerms(L.GetParam(0)) : nullptr;
  TVekgBranchTarget Target = S.BranchTarget(F, L.Indent);
  // A term set the vocabulary does not have shows nothing and leaves.
  if (!Box || !Terms) {
    Target.Write(1);
    return;
  }
  const int32_t Price = L.GetParam(1);
  Box->ChoiceTarget = Target;
  if (Price == 0) {
    Box->InnCheck = true;
    Box->InnPrice = 0;
    Target.Write(0);
    return;
  }
  NewPage(*Box);
  const std::string &Currency = DbVocabulary->Term(TVekVocabulary::tmCurrency);
  Box->AddLine("\\$" + Terms->PriceStart + "\x01" + std::to_string(Price) + Currency + Terms->PriceEnd);
  if (!Terms->Extra.empty())
    Box->AddLine(Terms->Extra);
  const int32_t Gold = VekgPartyInfo ? VekgPartyInfo->GetGold() : 0;
  Box->AddChoice((Price > Gold ? "\\C[3]" : "\\C[0]") + Terms->ChoiceStay);
  Box->AddChoice("\\C[0]" + Terms->ChoiceCancel);
  Box->CancelChoice = 2;
  Box->InnCheck = true;
  Box->InnPrice = Price;
  S.MessageWaiting = true;
  Box->ChoiceTarget = Target;
}

} // namespace

void InstallMessageCommands(TCommandTable &T) {
  T.Install(ecShowMessage, CmdShowMessage);
  T.Install(ecShowChoices, CmdShowChoices);
  T.Install(ecInputNumber, CmdInputNumber);
  T.Install(ecInn, CmdInn);
}

} // namespace fbw
