// A battle scene over the battler test game for the battle window tests:
// seven battle commands of every kind, a troop of four enemies (one dead,
// one hidden), windows that record the text they write, and the input of
// the nested selection loops scripted frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battlers/VGD_Monster.h"
#include "data/VD_Battle.h"
#include "data/VD_Monster.h"
#include "media/MultiInput.h"
#include "platform/KeyState.h"
#include "scenes/VS_Battle.h"
#include "shell/GameMain.h"
#include "shell/VekBattleMessageWindow.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "shell/VekItemWindow.h"
#include "shell/VekSkillWindow.h"
#include "tests/battlers/BattlerFixture.h"
#include "tests/shell/ShellFixture.h"

namespace fbw::test {

// Battle command ids of the fixture.
enum : int32_t { cmAttack = 1, cmSkill = 2, cmDefend = 3, cmItem = 4, cmEscape = 5, cmWait = 6, cmSorcery = 7 };

struct TTextCall {
  int32_t X, Y;
  std::string Text;
  int32_t Color;
  bool operator==(const TTextCall &O) const {
    return std::tie(X, Y, Text, Color) == std::tie(O.X, O.Y, O.Text, O.Color);
  }
};
inline std::ostream &operator<<(std::ostream &S, const TTextCall &C) {
  return S << "(" << C.X << ", " << C.Y << ", \"" << C.Text << "\", " << C.Color << ")";
}

template <class TWindow> class TRecording : public TWindow {
public:
  void DrawText(int32_t AX, int32_t AY, std::string_view Text, TSystemColor Color, bool Immediate) override {
    Calls.push_back({AX, AY, std::string(Text), Color});
    TWindow::DrawText(AX, AY, Text, Color, Immediate);
  }
  std::vector<TTextCall> Calls;
};

// Raised from the frame wait when a selection loop runs longer than a test allows.
struct ELoopRanAway {};

class BattleWindowsTest : public BattlerTest {
protected:
  void SetUp() override {
    BattlerTest::SetUp();
    VekgSystem->SceneNumber = SceneBattle;
    Display.Lag = 100; // the loops' frames wait without drawing
    Display.OnWait = [this](int N) { OnFrame(N); };
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
    Scene = std::make_unique<TVekBattleScene>();
    VekBattleScene = Scene.get();
    auto StatusWindow = std::make_unique<TRecording<TVekBattleStatusWindow>>();
    Status = StatusWindow.get();
    Status->CustomInput = true;
    Scene->StatusWindow = std::move(StatusWindow);
    auto CommandWindow = std::make_unique<TRecording<TVekCommandWindow2>>();
    Commands = CommandWindow.get();
    Scene->CommandWindow = std::move(CommandWindow);
    // The troop: a dead slime, a bat, a hidden slime, a bat.
    VekgMonster->Reset();
    for (int32_t Id : {1, 2, 1, 2})
      VekgMonster->Append()->SetMonster(Id);
    VekgMonster->Items(0)->Hp = 0;
    VekgMonster->Items(2)->Present = false;
    Scene->EscapeAllowed = false;
    Scene->Condition = 0;
  }
  void TearDown() override {
    VekBattleScene = nullptr;
    Scene.reset();
    GameInput = nullptr;
    Input.reset();
    BattlerTest::TearDown();
  }

  void BuildDataBase() override {
    BattlerTest::BuildDataBase();
    TVekBattle::SetCommandCount(DbBattle->Commands, 7);
    const std::pair<const char *, int32_t> Kinds[] = {{"Attack", 0}, {"Skill", 1},  {"Defend", 3}, {"Item", 4},
                                                      {"Escape", 5}, {"Wait", 6},   {"Sorcery", 2}};
    for (int32_t Id = 1; Id <= 7; ++Id) {
      DbBattle->Commands.GetById(Id)->Name = Kinds[Id - 1].first;
      DbBattle->Commands.GetById(Id)->Kind = Kinds[Id - 1].second;
    }
    DbHeroes->GetById(1)->BattleCommands = {1, 2, 3, 4, 5, 6, -1};
    DbHeroes->GetById(2)->BattleCommands = {1, 7, -1, -1, -1, -1, -1};
    DbHeroes->GetById(3)->BattleCommands = {1, 0, 3, -1, -1, -1, -1};
    DbVocabulary->SetTerm(TVekVocabulary::tmRow, "Row");
    DbVocabulary->SetTerm(TVekVocabulary::tmHpShort, "HP");
    DbVocabulary->SetTerm(TVekVocabulary::tmSpShort, "SP");
    // Skills of the first subset type (4) for the subset command.
    for (int32_t Id : {sBash, sGuard, sCheer})
      DbSkills->GetById(Id)->SkillType = 4;
    DbMonsters->SetCount(2);
    DbMonsters->GetById(1)->Name = "Slime";
    DbMonsters->GetById(2)->Name = "Bat";
    for (int32_t Id = 1; Id <= 2; ++Id)
      DbMonsters->GetById(Id)->MaxHp = 30;
  }

  void SetLayout(int32_t Layout, bool Small) {
    DbBattle->Layout = Layout;
    DbBattle->WindowSize = Small ? 1 : 0;
  }
  TVekgPlayerItem &Member(int32_t I) { return *VekgPartyInfo->GetMember(I); }

  // The hero at party index I chooses in the command window (state 2).
  void OpenCommandsOf(int32_t I) {
    Scene->ReadyHeroes = {I, -1, -1, -1, -1};
    Scene->ActorIndex = I;
    Scene->Actor = &Member(I);
    Scene->State = bsGauges;
    Scene->OpenHeroCommand(I);
  }
  // Decision newly pressed in this frame, without running the sampler.
  void PressNow(uint32_t Bits) { Input->Pressed = Bits; }

  // Inside the selection loops: Script[n] runs at the end of frame n and
  // sets up the input of frame n + 1.
  void OnFrame(int N) {
    if (N > 120)
      throw ELoopRanAway{};
    if (auto It = Script.find(N); It != Script.end())
      It->second();
  }
  void Tap(int Vk) {
    Env.Keys().Press(Vk);
    Input->Sample();
    Env.Keys().Release(Vk);
    Input->Sample();
  }

  FakeDisplay Display;
  std::unique_ptr<TMultiInput> Input;
  std::unique_ptr<TVekBattleScene> Scene;
  TRecording<TVekBattleStatusWindow> *Status = nullptr;
  TRecording<TVekCommandWindow2> *Commands = nullptr;
  std::map<int, std::function<void()>> Script;
};

} // namespace fbw::test
