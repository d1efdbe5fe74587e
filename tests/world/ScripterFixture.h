// Event scripts for the interpreter tests: a writer of command lists, a map
// with map events whose start and page the test decides, and a runtime world
// on the map (scene 0) whose map interpreter is stepped frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_Character.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw::test {

// A command list written line by line; End adds the final code 0.
class TScriptWriter {
public:
  TScriptWriter &operator()(int32_t Code, std::vector<int32_t> Params = {}, int32_t Indent = 0,
                            std::string Text = {}) {
    List.Add(Code, Indent, std::move(Text), std::move(Params));
    return *this;
  }
  const TVekEventScriptList &End(int32_t Indent = 0) {
    List.Add(0, Indent, "", {});
    return List;
  }
  TVekEventScriptList List;
};

// A map event whose start, key and page the test sets.
class TScriptedEvent : public TVekgCharacter {
public:
  using TVekgCharacter::TVekgCharacter;
  void UpdateSelfMovement() override {}
  bool ScriptStarted() const override { return Started; }
  void SetScriptStarted(bool V) override { Started = V; }
  bool ScriptStartedByKey() const override { return ByKey; }
  int32_t CurrentPageId() const override { return Page; }
  void UpdateFacing() override { ++FacingUpdates; }
  bool Started = false;
  bool ByKey = false;
  int32_t Page = 1;
  int32_t FacingUpdates = 0;
};

// A message box that is shown or not as the test says.
class TShownBox : public TVekgMessageLinks {
public:
  bool MessageVisible() override { return Visible; }
  int32_t MessageCloseStep() override { return CloseStep; }
  void CloseMessage() override { Visible = false; }
  bool Visible = false;
  int32_t CloseStep = 0;
};

class ScripterTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    Map = std::make_unique<TVekMap>();
    VekMap = Map.get();
    VekgSystem->SceneNumber = 0;
    SetMessageLinks(&Box);
  }
  void TearDown() override {
    ClearAllLinks();
    VekMap = nullptr;
    Map.reset();
    WorldTest::TearDown();
  }

  // Runs Commands on the map interpreter for the given frames.
  void Run(const TVekEventScriptList &Commands, int32_t Frames = 1) {
    VekgScripter->StartScript(0, Commands);
    Step(Frames);
  }
  void Step(int32_t Frames = 1) {
    for (int32_t I = 0; I < Frames; ++I)
      VekgScripter->UpdateMap();
  }

  // A map event with one page running Commands, in the map file and on the map.
  TScriptedEvent &AddEvent(int32_t Id, const TVekEventScriptList &Commands) {
    TVekEventItem *File = Map->Events.GetOrCreate(Id);
    File->Pages.GetOrCreate(1)->Commands.Assign(Commands);
    auto E = std::make_unique<TScriptedEvent>(Id);
    TScriptedEvent &Ref = *E;
    VekgMap->EventList.push_back(std::move(E));
    return Ref;
  }

  // Common event Id as autorun (trigger 3) with Commands.
  void AutorunCommonEvent(int32_t Id, const TVekEventScriptList &Commands) {
    if (DbCommonEvents->Count() < Id)
      DbCommonEvents->SetCount(Id);
    TVekCommonEventItem *E = DbCommonEvents->GetById(Id);
    E->Trigger = 3;
    E->Commands.Assign(Commands);
  }

  int32_t Var(int32_t Id) const { return VekgSystem->GetVariable(Id); }
  int32_t Sw(int32_t Id) const { return VekgSystem->GetSwitch(Id); }

  std::unique_ptr<TVekMap> Map;
  TShownBox Box;
};

// Command codes used in the scripts.
inline constexpr int32_t cSwitches = 10210, cVariables = 10220, cTimer = 10230, cGold = 10310, cItems = 10320,
                         cParty = 10330, cBranch = 12010, cElse = 22010, cBranchEnd = 22011,
                         cLabel = 12110, cJump = 12120, cLoop = 12210, cLoopEnd = 22210, cBreak = 12220,
                         cEndEvent = 12310, cEraseEvent = 12320, cCallEvent = 12330, cCallCommon = 1005,
                         cComment = 12410, cCommentMore = 22410;

} // namespace fbw::test
