// The menu scene on the sample game: opened by the cancel key on the map,
// its commands walked with the arrow keys into the status list and the
// status screen and back; a potion used on a hurt member and refused on a
// healthy one; the equipment screen's preview of a candidate, cancelled
// back to the worn equipment and then taking the weapon off; and the order
// screen putting the party in a new order.
#include <functional>

#include "battlers/VGD_Player.h"
#include "platform/KeyState.h"
#include "scenes/VS_Menu.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

const std::vector<std::string> Words = {"TestPlay", "x", "Window"};
constexpr int32_t PotionId = 1; // heals 50 HP
constexpr TSceneNumber SceneMenu = 1;

// A scripted walk through the menu: each step waits for its condition (and
// a steady, fully bright screen), then acts; steps are two frames apart.
struct TMenuStep {
  std::function<bool()> Ready;
  std::function<void()> Act;
};

class MenuSceneTest : public SampleGameTest {
protected:
  // A new game, then on the map Prepare and the cancel key; then Steps.
  void Play(const std::function<void()> &Prepare, std::vector<TMenuStep> Steps, uint64_t Frames) {
    size_t Next = 0;
    uint64_t NewGame = 0, Last = 0;
    bool Asked = false;
    Step = [&, Prepare](const TFrameRecord &R) {
      if (R.TitleReady && !NewGame)
        Tap(VK::Return), NewGame = R.Frame;
      if (NewGame && !Asked && R.Scene == SceneMap && R.Brightness == 100 && R.Frame > NewGame + 120) {
        if (Prepare)
          Prepare();
        Tap(VK::Escape);
        Asked = true, Last = R.Frame;
        return;
      }
      if (!Asked || Next >= Steps.size() || R.Frame < Last + 2 || R.Brightness != 100)
        return;
      if (Steps[Next].Ready && !Steps[Next].Ready())
        return;
      if (Steps[Next].Act)
        Steps[Next].Act();
      ++Next, Last = R.Frame;
    };
    Run(Words, Frames);
    Done = Next;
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

} // namespace
} // namespace fbw::test
