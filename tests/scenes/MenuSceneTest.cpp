// The menu scene on the sample game: opened by the cancel key on the map,
// its commands walked with the arrow keys into the status list and the
// status screen and back; a potion used on a hurt member and refused on a
// healthy one; the equipment screen's preview of a candidate, cancelled
// back to the worn equipment (the previewed values in their better and
// worse colours) and then taking the weapon off; the order screen putting
// the party in a new order; the escape and teleport skills; the member
// commands of an empty party; and a game saved from the menu that a new
// process loads into exactly the state it was saved in.
#include <algorithm>
#include <functional>
#include <sstream>

#include "battlers/VGD_Player.h"
#include "media/BmpImage.h"
#include "media/NimbraPng.h"
#include "media/NimbraXyz.h"
#include "platform/KeyState.h"
#include "scenes/VS_Menu.h"
#include "scenes/VS_SaveFile.h"
#include "tests/scenes/SampleGameFixture.h"
#include "tests/support/ShellCommand.h"
#include "data/VD_Skill.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"
#include "shell/GR_System.h"
#include "media/NimbraSheet.h"
#include "world/VGD_Teleport.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

constexpr int32_t PotionId = 1; // heals 50 HP
constexpr TSceneNumber SceneMenu = 1;

class MenuSceneTest : public SampleGameTest {
protected:
  using TMenuStep = TScriptStep;
  // A new game, then on the map Prepare and the cancel key; then Steps.
  void Play(const std::function<void()> &Prepare, std::vector<TMenuStep> Steps, uint64_t Frames) {
    PlayScript(
        [&] {
          if (Prepare)
            Prepare();
          Tap(VK::Escape);
        },
        std::move(Steps), Frames);
    Done = StepsDone;
  }
  static bool InState(uint8_t S) { return VekMenuScene && VekMenuScene->Opened && VekMenuScene->State == S; }
  size_t Done = 0;
};

TEST_F(MenuSceneTest, CommandsLeadToTheStatusScreenAndBackToTheMap) {
  int32_t FirstIndex = -1, StatusIndex = -1, Viewed = -1;
  uint64_t LeftAt = 0;
  std::vector<TMenuStep> Steps = {
      {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
       [&] { FirstIndex = VekMenuScene->CommandWindow.Index, Tap(VK::Down); }},
      {nullptr, [&] { Tap(VK::Down); }},
      {nullptr, [&] { Tap(VK::Down); }},
      // The fourth command of the sample is the status.
      {[] { return VekMenuScene->CommandWindow.Index == 3; },
       [&] { StatusIndex = VekMenuScene->CommandWindow.Index, Tap(VK::Return); }},
      {[] { return VekMenuScene->StatusWindow.Active; }, [&] { Tap(VK::Down); }},
      {[] { return VekMenuScene->StatusWindow.Index == 1; }, [&] { Tap(VK::Return); }},
      {[] { return InState(TVekMenuScene::msStatus); },
       [&] { Viewed = VekMenuScene->StatusViewWindow.ActorId, Tap(VK::Escape); }},
      {[] { return InState(TVekMenuScene::msMain); }, [&] { Tap(VK::Escape), LeftAt = Frames_.size(); }},
  };
  const size_t Count = Steps.size();
  Play(nullptr, std::move(Steps), 1400);
  EXPECT_FALSE(EndedByError);
  ASSERT_EQ(Done, Count);
  EXPECT_EQ(FirstIndex, 0);
  EXPECT_EQ(StatusIndex, 3);
  EXPECT_EQ(Viewed, 2); // the second member
  // The cancel key on the main commands fades out to the map.
  EXPECT_NE(FirstFrame([](const TFrameRecord &R) { return R.Scene == SceneMap; }, LeftAt), 0u);
}

TEST_F(MenuSceneTest, APotionHealsAHurtMemberAndIsRefusedOnAHealthyOne) {
  struct {
    int32_t HpLost;
    int32_t HpAfter;
    int32_t PotionsAfter;
  } Cases[] = {
      {40, 60, 0}, // 20 + 50, capped at the level-1 maximum of 60
      {5, 60, 0},
      {0, 60, 1}, // full HP: the buzzer, the potion is kept
  };
  for (const auto &C : Cases) {
    int32_t Hp = -1, Potions = -1, MaxHp = -1;
    std::vector<TMenuStep> Steps = {
        {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
         [&] { Tap(VK::Return); }}, // items
        {[] { return InState(TVekMenuScene::msItems) && VekMenuScene->ItemWindow.IsReady(); },
         [&] { Tap(VK::Return); }}, // the potion
        {[] { return InState(TVekMenuScene::msItemTarget) && VekMenuScene->TargetWindow.IsReady(); },
         [&] { Tap(VK::Return); }}, // the first member
        {nullptr, [] {}},
        {nullptr,
         [&] {
           TVekgPlayerItem *H = VekgPartyInfo->GetMember(0);
           Hp = H->Hp, MaxHp = H->MaxHp(), Potions = VekgPartyInfo->GetItemCount(PotionId);
         }},
    };
    const size_t Count = Steps.size();
    Play(
        [&] {
          VekgPartyInfo->AddItem(PotionId, 1);
          TVekgPlayerItem *H = VekgPartyInfo->GetMember(0);
          H->Hp = H->MaxHp() - C.HpLost;
        },
        std::move(Steps), 1200);
    ASSERT_EQ(Done, Count);
    EXPECT_EQ(MaxHp, 60);
    EXPECT_EQ(Hp, C.HpAfter) << C.HpLost;
    EXPECT_EQ(Potions, C.PotionsAfter) << C.HpLost;
  }
}

TEST_F(MenuSceneTest, EquipmentPreviewsACandidateAndCancelRestoresTheWornItems) {
  int32_t WornWeapon = -1, AttackWorn = -1, AttackPreview = -1, SavedAttack = -1;
  int32_t AfterCancel = -1, AfterRemove = -1, SwordsHeld = -1, Candidates = -1;
  // The text colours met in the after-change column (x 98 to 115) of one stat's row.
  std::array<bool, 20> AttackColours{}, DefenceColours{};
  auto ColoursIn = [](const TNimbraSheet &Sheet, int32_t Top) {
    // Colour c is the 16 x 16 cell at ((c mod 10) x 16, 48 + (c div 10) x 16) of the skin.
    const TNimbraSheet &Skin = VekgSystem->GetSystemGraphic().SystemSheet;
    std::array<bool, 20> Met{};
    for (int32_t Y = Top; Y < Top + 16; ++Y)
      for (int32_t X = 98; X < 116; ++X)
        for (int32_t C = 0; C < 20; ++C)
          for (int32_t Cy = 0; Cy < 16 && !Met[size_t(C)]; ++Cy)
            for (int32_t Cx = 0; Cx < 16; ++Cx)
              if (Skin.ScanLine(48 + (C / 10) * 16 + Cy)[(C % 10) * 16 + Cx] == Sheet.ScanLine(Y)[X]) {
                Met[size_t(C)] = true;
                break;
              }
    return Met;
  };
  std::vector<TMenuStep> Steps = {
      {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
       [&] { Tap(VK::Down); }},
      {nullptr, [&] { Tap(VK::Down); }},
      {[] { return VekMenuScene->CommandWindow.Index == 2; }, [&] { Tap(VK::Return); }}, // equipment
      {[] { return VekMenuScene->StatusWindow.Active; }, [&] { Tap(VK::Return); }},      // the first member
      {[] { return InState(TVekMenuScene::msEquip) && VekMenuScene->EquipWindow.SlotsWindow.Active; },
       [&] {
         TVekgPlayerItem *H = VekMenuScene->EquipWindow.Hero();
         WornWeapon = H->GetEquipment(0), AttackWorn = H->Attack();
         Tap(VK::Return); // the weapon slot
       }},
      // An empty inventory: the only candidate is the empty entry.
      {[] { return VekMenuScene->EquipWindow.Active && VekMenuScene->EquipWindow.PreviewIndex == 0; },
       [&] {
         TVekgPlayerItem *H = VekMenuScene->EquipWindow.Hero();
         Candidates = VekMenuScene->EquipWindow.ItemCount;
         AttackPreview = H->Attack(), SavedAttack = VekMenuScene->EquipWindow.StatsWindow.SavedAttack;
         AttackColours = ColoursIn(VekMenuScene->EquipWindow.StatsWindow.Surface, 24);
         DefenceColours = ColoursIn(VekMenuScene->EquipWindow.StatsWindow.Surface, 40);
         Tap(VK::Escape);
       }},
      {[] { return VekMenuScene->EquipWindow.SlotsWindow.Active; },
       [&] {
         AfterCancel = VekMenuScene->EquipWindow.Hero()->GetEquipment(0);
         Tap(VK::Return);
       }},
      {[] { return VekMenuScene->EquipWindow.Active; }, [&] { Tap(VK::Return); }}, // take it off
      {[] { return VekMenuScene->EquipWindow.SlotsWindow.Active; },
       [&] {
         AfterRemove = VekMenuScene->EquipWindow.Hero()->GetEquipment(0);
         SwordsHeld = VekgPartyInfo->GetItemCount(WornWeapon);
       }},
  };
  const size_t Count = Steps.size();
  Play(nullptr, std::move(Steps), 1600);
  ASSERT_EQ(Done, Count);
  EXPECT_EQ(WornWeapon, 4); // the bronze sword
  EXPECT_EQ(Candidates, 1);
  EXPECT_EQ(SavedAttack, AttackWorn);
  // Without the sword the previewed attack is lower.
  EXPECT_LT(AttackPreview, AttackWorn);
  // A lower value is drawn in colour 3, an unchanged one in colour 0.
  EXPECT_TRUE(AttackColours[3]);
  EXPECT_FALSE(AttackColours[0]);
  EXPECT_FALSE(AttackColours[2]);
  EXPECT_TRUE(DefenceColours[0]);
  EXPECT_FALSE(DefenceColours[3]);
  EXPECT_FALSE(DefenceColours[2]);
  EXPECT_EQ(AfterCancel, WornWeapon);
  EXPECT_EQ(AfterRemove, 0);
  EXPECT_EQ(SwordsHeld, 1);
}

TEST_F(MenuSceneTest, OrderScreenPutsThePartyInThePickedOrder) {
  std::vector<int32_t> Before, After;
  std::vector<TMenuStep> Steps = {
      {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
       [&] {
         for (int32_t I = 0; I < VekgPartyInfo->GetMemberCount(); ++I)
           Before.push_back(VekgPartyInfo->GetMemberId(I));
         VekMenuScene->CommandWindow.SetIndex(5); // order
         Tap(VK::Return);
       }},
      // Positions 2, 0, 1, then confirm.
      {[] { return InState(TVekMenuScene::msOrder) && VekMenuScene->SortWindow.Active; },
       [&] { VekMenuScene->SortWindow.SetIndex(2), Tap(VK::Return); }},
      {nullptr, [&] { VekMenuScene->SortWindow.SetIndex(0), Tap(VK::Return); }},
      {nullptr, [&] { VekMenuScene->SortWindow.SetIndex(1), Tap(VK::Return); }},
      {[] { return VekMenuScene->SortWindow.ConfirmWindow.Active; }, [&] { Tap(VK::Return); }},
      {[] { return InState(TVekMenuScene::msMain); },
       [&] {
         for (int32_t I = 0; I < VekgPartyInfo->GetMemberCount(); ++I)
           After.push_back(VekgPartyInfo->GetMemberId(I));
       }},
  };
  const size_t Count = Steps.size();
  Play(nullptr, std::move(Steps), 1400);
  ASSERT_EQ(Done, Count);
  ASSERT_EQ(Before.size(), 3u);
  EXPECT_EQ(After, (std::vector<int32_t>{Before[2], Before[0], Before[1]}));
}

TEST_F(MenuSceneTest, EscapeAndTeleportSkillsCarryThePartyAndCostTheUsersSp) {
  // The first member knows only the field skill; escape goes to the escape
  // point, teleport to the destination picked from its list (entry 0, the
  // escape point, is never listed).
  struct {
    uint8_t Type;
    int32_t Cost;
  } Cases[] = {{2, 5}, {1, 7}};
  constexpr int32_t EscapeMap = 3, EscapeX = 4, EscapeY = 8;
  constexpr int32_t WarpMap = 3, WarpX = 15, WarpY = 9;
  for (const auto &C : Cases) {
    int32_t SkillId = 0;
    EditDataBase([&](TVekDataBase &D) {
      SkillId = D.Skills->Count() + 1;
      D.Skills->SetCount(SkillId);
      TVekSkillItem &S = *D.Skills->GetById(SkillId);
      S.Name = C.Type == 2 ? "Escape" : "Warp";
      S.SkillType = C.Type;
      S.SpCost = C.Cost;
      S.Scope = 2;
    });
    int32_t SpBefore = -1, SpAfter = -1, MapId = -1, X = -1, Y = -1;
    std::vector<TMenuStep> Steps = {
        {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
         [this] { Tap(VK::Down); }},
        {[] { return VekMenuScene->CommandWindow.Index == 1; }, [this] { Tap(VK::Return); }}, // skills
        {[] { return VekMenuScene->StatusWindow.Active; }, [this] { Tap(VK::Return); }},      // the first member
        {[] { return InState(TVekMenuScene::msSkills) && VekMenuScene->SkillWindow.IsReady(); },
         [this] { Tap(VK::Return); }},
        {[&] { return C.Type == 2 || (InState(TVekMenuScene::msTeleport) && VekMenuScene->TeleportWindow.IsReady()); },
         [&, this] {
           if (C.Type == 1)
             Tap(VK::Return);
         }},
        {[] { return CurrentSceneNumber() == SceneMap; },
         [&] {
           SpAfter = VekgPartyInfo->GetMember(0)->Sp;
           MapId = VekgParty->MapId, X = VekgParty->X, Y = VekgParty->Y;
         }},
    };
    const size_t Count = Steps.size();
    Play(
        [&] {
          TVekgPlayerItem *H = VekgPartyInfo->GetMember(0);
          while (H->GetSkill(0) > 0)
            H->ForgetSkill(H->GetSkill(0));
          H->LearnSkill(SkillId);
          H->Sp = SpBefore = H->MaxSp();
          TVekgTeleportItem *Escape = VekgTeleport->GetEscapePoint();
          Escape->MapId = EscapeMap, Escape->X = EscapeX, Escape->Y = EscapeY;
          VekgTeleport->SetDestination(WarpMap, WarpX, WarpY, false, 0);
        },
        std::move(Steps), 1600);
    ASSERT_EQ(Done, Count) << int(C.Type);
    EXPECT_FALSE(EndedByError);
    EXPECT_EQ(SpAfter, SpBefore - C.Cost) << int(C.Type);
    if (C.Type == 2)
      EXPECT_EQ(std::vector<int32_t>({MapId, X, Y}), std::vector<int32_t>({EscapeMap, EscapeX, EscapeY}));
    else
      EXPECT_EQ(std::vector<int32_t>({MapId, X, Y}), std::vector<int32_t>({WarpMap, WarpX, WarpY}));
  }
}

TEST_F(MenuSceneTest, WithoutMembersTheMemberCommandsOpenNothing) {
  // The sample's lines: 0 items, 1 skills, 2 equipment, 3 status, 4 row,
  // 5 order, 6 wait mode, 7 save. Every command that needs a member only
  // buzzes; the menu stays on its commands.
  for (int32_t Line : {0, 1, 2, 3, 4, 5}) {
    bool Stayed = false;
    std::vector<TMenuStep> Steps = {
        {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
         [&, this] {
           VekMenuScene->CommandWindow.SetIndex(Line);
           Tap(VK::Return);
         }},
        {nullptr, [] {}},
        {nullptr, [] {}},
        {nullptr,
         [&] {
           Stayed = InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.Active &&
                    !VekMenuScene->StatusWindow.Active && CurrentSceneNumber() == SceneMenu;
         }},
    };
    const size_t Count = Steps.size();
    Play(
        [] {
          while (VekgPartyInfo->GetMemberCount() > 0)
            VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(0));
        },
        std::move(Steps), 1200);
    ASSERT_EQ(Done, Count) << Line;
    EXPECT_TRUE(Stayed) << "line " << Line;
  }
}

// The dumped fields of a save file, one "name = value" line each.
std::vector<std::string> DumpLines(const std::string &File) {
  std::string Out;
  EXPECT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + File, &Out), 0) << File;
  std::vector<std::string> Lines;
  std::istringstream S(Out);
  for (std::string L; std::getline(S, L);)
    Lines.push_back(L);
  return Lines;
}

TEST_F(MenuSceneTest, AGameSavedFromTheMenuLoadsInANewProcessAsItWasSaved) {
  // This run: a new game, 123 gold, a hurt second member, then the save
  // command (the last of the sample's commands) and slot 1.
  bool InMenuAgain = false;
  std::vector<TMenuStep> Steps = {
      {[] { return InState(TVekMenuScene::msMain) && VekMenuScene->CommandWindow.IsReady(); },
       [this] { Tap(VK::Up); }}, // to the end-game line below the commands
      {nullptr, [this] { Tap(VK::Up); }},
      {[] { return VekMenuScene->CommandKind(VekMenuScene->CommandWindow.Index) == 4; },
       [this] { Tap(VK::Return); }},
      {[] { return CurrentSceneNumber() == SceneSaveLoad && VekSaveFileScene->Shown; }, [this] { Tap(VK::Return); }},
      {[] { return CurrentSceneNumber() == SceneMenu; }, [&] { InMenuAgain = true; }},
  };
  Play(
      [] {
        VekgPartyInfo->GainGold(123);
        VekgPartyInfo->GetMember(1)->Hp = 7;
      },
      std::move(Steps), 1500);
  ASSERT_TRUE(InMenuAgain);
  const std::string Slot = Env.GameDir() + "Save01.vsd";

  // A new process: continue on the title and slot 1, its whole runtime
  // state written at the end of every frame around the load.
  const std::string Input = Env.Root() + "/load.txt";
  Env.WriteFile(Input, "100 Down tap\n120 Enter tap\n220 Enter tap\n");
  constexpr int First = 200, Last = 420;
  const std::string Shot = Env.Root() + "/slots.png";
  std::string States = " --capture 210:" + Shot;
  for (int F = First; F <= Last; ++F)
    States += " --save-state " + std::to_string(F) + ":" + Env.Root() + "/at" + std::to_string(F) + ".vsd";
  ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Env.GameDir() + " --home " +
                         Env.HomeDir() + " --frames " + std::to_string(Last) + " --input " + Input + States +
                         " -- TestPlay x Window 2>&1"),
            0);
  // The first frame back on the map holds the state as saved: only the
  // scene (the save screen then, the map now) and the header's time of
  // writing differ.
  const std::vector<std::string> Saved = DumpLines(Slot);
  ASSERT_FALSE(Saved.empty());
  std::vector<std::string> Loaded;
  for (int F = First; F <= Last && Loaded.empty(); ++F) {
    std::vector<std::string> L = DumpLines(Env.Root() + "/at" + std::to_string(F) + ".vsd");
    if (std::find(L.begin(), L.end(), "VekgSystem.SceneNumber = 0") != L.end())
      Loaded = std::move(L);
  }
  ASSERT_EQ(Loaded.size(), Saved.size());
  for (size_t I = 0; I < Saved.size(); ++I) {
    if (Saved[I].rfind("VekgSaveHeader.SaveTime = ", 0) == 0)
      continue;
    if (Saved[I].rfind("VekgSystem.SceneNumber = ", 0) == 0) {
      EXPECT_EQ(Saved[I], "VekgSystem.SceneNumber = 5");
      continue;
    }
    EXPECT_EQ(Saved[I], Loaded[I]) << "line " << I + 1;
  }
  // What this run changed came back.
  EXPECT_NE(std::find(Loaded.begin(), Loaded.end(), "VekgPlayer[2].Hp = 7"), Loaded.end());
  // The steward's 380 and these 123.
  EXPECT_NE(std::find(Loaded.begin(), Loaded.end(), "VekgPartyInfo.Gold = 503"), Loaded.end());

  // The load screen before the choice: slot 1 at the top of the list
  // (y 40), its header's three faces (cells 0, 1 and 2 of "Faces") at
  // x 96, 152 and 208, 8 pixels below the window's top.
  TBitmap Screen, Faces;
  LoadPngFile(Screen, Shot);
  LoadXyzFile(Faces, Env.GameDir() + "FaceSet/Faces.xyz");
  ASSERT_EQ(Screen.BitsPerPixel(), 24);
  ASSERT_EQ(Faces.BitsPerPixel(), 8);
  // The board holds 5, 6 and 5 bits of red, green and blue.
  auto Rgb565 = [](uint8_t R, uint8_t G, uint8_t B) { return (R >> 3) << 11 | (G >> 2) << 5 | B >> 3; };
  for (int32_t Face = 0; Face < 3; ++Face) {
    int32_t Drawn = 0, Same = 0;
    for (int32_t Dy = 0; Dy < 48; ++Dy)
      for (int32_t Dx = 0; Dx < 48; ++Dx) {
        const uint8_t Index = Faces.ScanLine((Face / 4) * 48 + Dy)[(Face % 4) * 48 + Dx];
        if (Index == 0) // the transparent colour
          continue;
        const TPaletteEntry &C = Faces.Palette[Index];
        const uint8_t *P = Screen.ScanLine(48 + Dy) + 3 * (96 + 56 * Face + Dx);
        ++Drawn;
        Same += Rgb565(P[2], P[1], P[0]) == Rgb565(C.Red, C.Green, C.Blue); // stored blue first
      }
    EXPECT_GT(Drawn, 0) << Face;
    EXPECT_EQ(Same, Drawn) << "face " << Face;
  }
  const std::string Golden = std::string(FBW_SOURCE_DIR) + "/tests/scenes/golden/load-slots.png";
  const std::string Png = ScopedHeadlessPlatform::ReadFile(Shot);
  if (std::getenv("FBW_UPDATE_GOLDEN"))
    ScopedHeadlessPlatform::WriteFile(Golden, Png);
  EXPECT_EQ(Png, ScopedHeadlessPlatform::ReadFile(Golden)) << "the capture differs from " << Golden;
}

} // namespace
} // namespace fbw::test
