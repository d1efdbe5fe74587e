// The battle command: the entry fields it fills for the battle scene by its
// parameter list, the branch byte it names, and the scene number it writes.
#include "data/DataBaseObj.h"
#include "data/VD_Ground.h"
#include "shell/GameParts.h"
#include "tests/world/ScripterFixture.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

class StartBattleCommand : public ScripterTest {
protected:
  void BuildDataBase() override {
    ScripterTest::BuildDataBase();
    DbTerrains->SetCount(3);
    DbTerrains->GetById(1)->BattleBackground = "Plain";
    DbTerrains->GetById(3)->BattleBackground = "Cave";
  }
  // A fresh entry with marks in every field the command may leave alone.
  TBattleEntry &Entry() {
    TBattleEntry &E = BattleLinks().BattleEntry();
    E = TBattleEntry();
    E.BackdropName = "Kept";
    E.BackdropKind = 7;
    E.TerrainId = 9;
    return E;
  }
};

TEST_F(StartBattleCommand, FillsTheEntryByItsParameterList) {
  struct {
    const char *Name;
    std::vector<int32_t> Params;
    std::string Text;
    int32_t Condition;
    std::string Backdrop;
    int32_t Kind, Terrain;
    bool Escape, Defeat, First;
  } Cases[] = {
      // Six parameters fight with condition 0.
      {"six, named picture", {0, 5, 1, 1, 0, 1}, "Hall", 0, "Hall", 1, 0, true, false, true},
      // Seven parameters take condition p6.
      {"seven, condition", {0, 5, 1, 0, 1, 0, 3}, "Hall", 3, "Hall", 1, 0, false, true, false},
      // Backdrop choice 2 with only seven parameters uses terrain 1.
      {"seven, terrain", {0, 5, 2, 2, 0, 0, 2}, "", 2, "Plain", 7, 1, true, false, false},
      {"nine, terrain 3", {0, 5, 2, 2, 0, 0, 0, 4, 3}, "", 0, "Cave", 7, 3, true, false, false},
      {"nine, picture kind 2", {0, 5, 1, 2, 0, 0x100, 1, 2, 3}, "Hall", 1, "Hall", 2, 0, true, false, false},
      // Another backdrop choice changes none of the three fields.
      {"other choice", {0, 5, 3, 0, 0, 0}, "", 0, "Kept", 7, 9, false, false, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    VekgSystem->SceneNumber = 0;
    TBattleEntry &E = Entry();
    Run(TScriptWriter()(10710, C.Params, 0, C.Text).End());
    EXPECT_EQ(VekgSystem->SceneNumber, SceneBattle);
    EXPECT_EQ(E.TroopId, 5);
    EXPECT_EQ(E.Condition, C.Condition);
    EXPECT_EQ(E.BackdropName, C.Backdrop);
    EXPECT_EQ(E.BackdropKind, C.Kind);
    EXPECT_EQ(E.TerrainId, C.Terrain);
    EXPECT_EQ(E.EscapeAllowed, C.Escape);
    EXPECT_EQ(E.DefeatAllowed, C.Defeat);
    EXPECT_EQ(E.FirstStrike, C.First) << "the low byte of p5";
    EXPECT_EQ(E.StartedByEvent, 1);
    EXPECT_TRUE(E.ResultTarget.IsLive());
  }
}

TEST_F(StartBattleCommand, TheTroopMayComeFromAVariable) {
  VekgSystem->SetVariable(4, 12);
  TBattleEntry &E = Entry();
  Run(TScriptWriter()(10710, {1, 4, 1, 0, 0, 0}, 0, "Hall").End());
  EXPECT_EQ(E.TroopId, 12);
}

} // namespace
} // namespace fbw::test
