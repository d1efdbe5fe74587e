// The commands that open the shop and the hero name input: the entry
// fields they fill, the message box hidden, the scene number, and the
// shop's branch cases run with the byte the shop writes.
#include "scenes/VS_Name.h"
#include "scenes/VS_Shop.h"
#include "shell/GameParts.h"
#include "tests/world/ScripterFixture.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

class SceneCommands : public ScripterTest {
protected:
  void SetUp() override {
    ScripterTest::SetUp();
    VekShopScene = &Shop;
    VekNameScene = &Name;
  }
  void TearDown() override {
    VekShopScene = nullptr;
    VekNameScene = nullptr;
    ScripterTest::TearDown();
  }
  TVekShopScene Shop;
  TVekNameScene Name;
};

TEST_F(SceneCommands, TheShopCommandFillsTheShopsEntryFields) {
  struct {
    std::vector<int32_t> Params;
    int32_t Kind, Set;
    std::vector<int32_t> Goods;
  } Cases[] = {
      {{1, 2, 9, 9, 5, 6, 7}, 1, 2, {5, 6, 7}}, // parameters 2 and 3 are not read
      {{0, 1, 0, 0}, 0, 1, {}},                 // four parameters: no goods
      {{2, 0}, 2, 0, {}},
  };
  for (const auto &C : Cases) {
    VekgSystem->SceneNumber = 0;
    VekgSystem->FaceShown = false;
    Shop.Goods = {99};
    Run(TScriptWriter()(10720, C.Params).End());
    EXPECT_EQ(VekgSystem->SceneNumber, 3);
    EXPECT_TRUE(VekgSystem->FaceShown);
    EXPECT_EQ(Shop.ShopKind, C.Kind);
    EXPECT_EQ(Shop.MessageSet, C.Set);
    EXPECT_EQ(Shop.Goods, C.Goods);
    EXPECT_TRUE(Shop.ResultTarget.IsLive());
  }
}

TEST_F(SceneCommands, TheShopsBranchRunsTheCaseItsResultNames) {
  for (uint8_t Result : {0, 1}) {
    VekgSystem->SceneNumber = 0;
    VekgSystem->SetVariable(1, 0);
    VekgSystem->SetVariable(2, 0);
    Run(TScriptWriter()(10720, {0, 0, 0, 0, 3})(20720)(cVariables, {0, 1, 0, 0, 0, 5}, 1)(20721)(
            cVariables, {0, 1, 0, 0, 0, 7}, 1)(20722)(cVariables, {0, 2, 0, 0, 0, 1})
            .End());
    // The shop is open: the interpreter waits for the map scene to come back.
    EXPECT_EQ(Var(2), 0);
    ASSERT_TRUE(Shop.ResultTarget.Write(Result));
    VekgSystem->SceneNumber = 0;
    Step(2);
    EXPECT_EQ(Var(1), Result == 0 ? 5 : 7) << int(Result);
    EXPECT_EQ(Var(2), 1);
  }
}

TEST_F(SceneCommands, TheNameCommandFillsTheNameScenesEntryFields) {
  Run(TScriptWriter()(10740, {3, 1, 1}).End());
  EXPECT_EQ(VekgSystem->SceneNumber, 4);
  EXPECT_EQ(Name.HeroId, 3);
  EXPECT_EQ(Name.LetterPage, 1);
  EXPECT_EQ(Name.ShowCurrentName, 1);
}

} // namespace
} // namespace fbw::test
