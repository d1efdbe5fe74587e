// The sample game's townsfolk (see the header). Every page is a plain list
// of event commands: code, indent, text and parameters.
#include "tools/samplegame/SampleEvents.h"

#include <memory>
#include <string>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Event.h"
#include "data/VD_Item.h"
#include "data/VD_MapUnit.h"
#include "data/VD_MoveRoute.h"
#include "data/VD_Vocabulary.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleData.h"

namespace fbw::sample {

namespace {

// Event command codes the pages use.
enum : int32_t {
  // Opens a message; further lines of the same message follow as cMessageLine.
  cShowMessage = 10110,
  cMessageLine = 20110,
  cMessageFace = 10130,
  cShowChoices = 10140,
  // Starts the branch of one answer, whose number is the first parameter: 0 for Yes, 1 for No. The
  // branch's commands stand one indent deeper, and cChoicesEnd closes the last one.
  cChoiceCase = 20140,
  cChoicesEnd = 20141,
  cInputNumber = 10150,
  cSwitches = 10210,
  cVariables = 10220,
  cItems = 10320,
  // The inn works like a choice: cInnStay and cInnLeave each open a branch at indent 1, and
  // cInnEnd closes the block.
  cInn = 10730,
  cInnStay = 20730,
  cInnLeave = 20731,
  cInnEnd = 20732,
  cWait = 11410,
  cEnd = 0,
};

// The field order is the order in which the page tables below write their braces: code, indent,
// text, parameters.
struct TLine {
  int32_t Code, Indent;
  std::string Text;
  std::vector<int32_t> Params;
};

// Adds the next page, numbered one past those present, and fills it from the table. Pages
// therefore have to be added in order, with a conditional page after the one it replaces. The
// returned reference lets the caller set the figure, movement or condition.
TVekEventPageItem &AddPage(TVekEventItem &E, const std::vector<TLine> &Lines) {
  TVekEventPageItem &Page = *E.Pages.GetOrCreate(E.Pages.Count() + 1);
  Page.Commands.Clear();
  for (const TLine &L : Lines)
    Page.Commands.Add(L.Code, L.Indent, L.Text, L.Params);
  // Closes the list here, so the tables passed in must not carry a cEnd of their own.
  Page.Commands.Add(cEnd, 0, "", {});
  Page.Layer = 1;
  Page.Trigger = 0;
  return Page;
}

// Takes the id one past the event count, so with three events on the map the new one is event 4.
// That id must be free, or GetOrCreate would hand back an event already in use.
TVekEventItem &AddEvent(TVekMap &Map, const char *Name, int32_t X, int32_t Y) {
  TVekEventItem &E = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  E.Name = Name;
  E.X = X;
  E.Y = Y;
  // AddPage numbers from the page count, so the event must start empty for its first page to
  // become page 1.
  E.Pages.Clear();
  return E;
}

// A one-line table, so that it can be joined in front of a message. The face has to be set before
// the message that shows it.
std::vector<TLine> Face(int32_t Index) { return {{cMessageFace, 0, FaceSetName, {Index, 0, 0}}}; }

// A is a copy or a moved temporary, so the caller's table stays as it was. The lines of B follow
// those of A, which keeps Face ahead of the text.
std::vector<TLine> operator+(std::vector<TLine> A, const std::vector<TLine> &B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Gives the page a figure from the hero sheet and a common pace, but leaves MoveType to the
// caller. A page that wants another frequency must set it after this call.
void Walker(TVekEventPageItem &Page, int32_t SheetIndex) {
  Page.SheetName = HeroSheetName;
  Page.SheetIndex = SheetIndex;
  Page.Direction = 2;
  Page.Speed = 3;
  Page.MoveFrequency = 3;
}

} // namespace

void AddSampleEventData(TVekDataBase &D) {
  // The clock: while the sign's switch is on, one more second every second.
  D.CommonEvents->SetCount(1);
  TVekCommonEventItem &Clock = *D.CommonEvents->GetById(1);
  Clock.Name = "Clock";
  Clock.Trigger = 4;
  // The flag makes SwitchId count as a condition, so the clock stands still until the sign turns
  // the switch on.
  Clock.SwitchFlag = true;
  Clock.SwitchId = SignReadSwitch;
  Clock.Commands.Clear();
  // The time is in tenths, so 10 is one second. The wait comes before the addition: the count
  // reaches 1 after a full second, not at once.
  Clock.Commands.Add(cWait, 0, "", {10, 0});
  Clock.Commands.Add(cVariables, 0, "", {0, SecondsVariable, 0, 1, 0, 1});
  Clock.Commands.Add(cEnd, 0, "", {});
  // Adds the potion only to an empty item list, so items made by earlier steps are kept. This is
  // why the call's place in WriteSampleGame matters.
  if (D.Items->Count() == 0) {
    D.Items->SetCount(1);
    TVekItemItem &Potion = *D.Items->GetById(1);
    Potion.Name = "Potion";
    Potion.ItemType = itMedicine;
  }
  TVekVocabularyInn &Inn = *D.Vocabulary->GetInnTerms(0);
  Inn.PriceStart = "A night's rest is";
  Inn.PriceEnd = ".";
  Inn.Extra = "Will you stay?";
  Inn.ChoiceStay = "Stay";
  Inn.ChoiceCancel = "Leave";
}

void AddSampleTownsfolk(TVekMap &Map) {
  if (Map.Id != StartMapId)
    return;
  // The sign beside the start: its own picture is the sign tile under it.
  AddPage(AddEvent(Map, "Sign", SignX, SignY),
          Face(0) + std::vector<TLine>{{cShowMessage, 0, "Welcome to the village!", {}},
                                       {cMessageLine, 0, "The inn is by the fountain,", {}},
                                       {cMessageLine, 0, "and the clock has begun to tick.", {}},
                                       {cSwitches, 0, "", {0, SignReadSwitch, 0, 0}}});

  // The villager walks to and fro along the road and asks a question.
  TVekEventItem &Villager = AddEvent(Map, "Villager", VillagerX, VillagerY);
  // Each answer sets its own switch before it replies. The texts name variables by number: \V[5]
  // is SecondsVariable here, and \V[3] at the fortune teller is GuessVariable. Changing either
  // constant means changing the text too.
  TVekEventPageItem &Talk = AddPage(
      Villager, Face(1) + std::vector<TLine>{
                              {cShowMessage, 0, "Hello, \\N[1]!", {}},
                              {cMessageLine, 0, "Do you like our village?", {}},
                              {cShowChoices, 0, "", {2}},
                              {cChoiceCase, 0, "Yes", {0}},
                              {cSwitches, 1, "", {0, LikesTownSwitch, 0, 0}},
                              {cShowMessage, 1, "\\C[2]Wonderful!\\C[0] You have been here \\V[5] seconds.", {}},
                              {cChoiceCase, 0, "No", {1}},
                              {cSwitches, 1, "", {0, DislikesTownSwitch, 0, 0}},
                              {cShowMessage, 1, "Oh.\\. Well\\.\\.\\. suit yourself.", {}},
                              {cChoicesEnd, 0, "", {}}});
  Walker(Talk, 1);
  // Goes with the route filled in below.
  Talk.MoveType = 6;
  // Replaces the 3 that Walker has just set, so it must come after that call.
  Talk.MoveFrequency = 2;
  for (int32_t Code : {1, 3}) { // right, then left
    auto Step = std::make_unique<TVekMoveRouteItem>();
    Step->Code = Code;
    Talk.MoveRoute.Add(std::move(Step));
  }
  // The route starts over after its two steps. From x 14 an unhindered villager goes to 15 and
  // back, and so stays on the road.
  Talk.MoveRoute.Repeat = true;
  Talk.MoveRoute.Skippable = true;

  // The fortune teller by the houses asks for a number.
  TVekEventPageItem &Fortune =
      AddPage(AddEvent(Map, "Fortune teller", 7, 9),
              std::vector<TLine>{{cShowMessage, 0, "Think of a number from 0 to 99.", {}},
                                 {cInputNumber, 0, "", {2, GuessVariable}},
                                 {cShowMessage, 0, "\\V[3]? I knew it!\\| \\S[6]Truly I did.\\^", {}}});
  Walker(Fortune, 2);

  // The elder by the road tells a newcomer the way through the adventure.
  TVekEventPageItem &Elder =
      AddPage(AddEvent(Map, "Elder", ElderX, ElderY),
              std::vector<TLine>{{cShowMessage, 0, "The ogre on the lake's east shore stole", {}},
                                 {cMessageLine, 0, "the key of the chest in the island cave.", {}},
                                 {cMessageLine, 0, "Grow strong in the meadow east of town", {}},
                                 {cMessageLine, 0, "before you face it: it is mighty!", {}},
                                 {cShowMessage, 0, "The town is through the gate in the cliff;", {}},
                                 {cMessageLine, 0, "its shop sells potions and gear.", {}},
                                 {cMessageLine, 0, "A boat on the lake takes you to the island.", {}},
                                 {cMessageLine, 0, "Save from the menu (Esc) before a fight!", {}}});
  Walker(Elder, 4);
  Elder.MoveType = 0;

  // The innkeeper beside the fountain.
  TVekEventPageItem &Keeper = AddPage(AddEvent(Map, "Innkeeper", 15, 10),
                                      std::vector<TLine>{{cInn, 0, "", {0, 10}},
                                                         {cInnStay, 0, "", {}},
                                                         {cShowMessage, 1, "Good morning! Sleep well?", {}},
                                                         {cInnLeave, 0, "", {}},
                                                         {cShowMessage, 1, "Come again.", {}},
                                                         {cInnEnd, 0, "", {}}});
  Walker(Keeper, 3);
  // Without a route, the innkeeper stays in the cell beside the fountain.
  Keeper.MoveType = 0;

  // The chest gives a potion once; afterwards its second page holds.
  TVekEventItem &Chest = AddEvent(Map, "Chest", 17, 10);
  AddPage(Chest, std::vector<TLine>{{cShowMessage, 0, "\\$You found a $APotion!", {}},
                                    {cItems, 0, "", {0, 0, 1, 0, 1}},
                                    {cSwitches, 0, "", {0, ChestOpenSwitch, 0, 0}}});
  TVekEventPageItem &Empty = AddPage(Chest, std::vector<TLine>{{cShowMessage, 0, "The chest is empty.", {}}});
  // Once page 1 has turned the switch on, this page answers instead, so the potion cannot be taken
  // twice. The flag is needed for SwitchA to be tested.
  Empty.Condition.Flags = TVekEventCondition::cfSwitchA;
  Empty.Condition.SwitchA = ChestOpenSwitch;
}

} // namespace fbw::sample
