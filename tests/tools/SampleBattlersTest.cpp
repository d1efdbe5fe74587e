// The sample game's heroes on the battle screen read back with the game's
// own readers: every hero names a battler animation set whose twelve
// named poses are drawn (three cells, none empty) in its picture, and every
// weapon a hero starts with carries battler data for each hero naming a
// weapon strip (and for the bow a projectile) that is drawn too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "media/BmpImage.h"
#include "media/NimbraSheet.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {
namespace {

class SampleBattlers : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    ASSERT_EQ(std::system((std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Env.GameDir() + " >/dev/null 2>&1")
                              .c_str()),
              0);
    D.Load();
  }
  // Every Size x Size cell of the strip at row Row holds some drawn pixel.
  static void ExpectStripDrawn(const std::string &Folder, const std::string &Name, int32_t Row, int32_t Size) {
    const std::string Path = FindAsset(Name, Folder, ImageExtensions);
    ASSERT_NE(Path, "") << Folder << "/" << Name;
    TBitmap B;
    LoadImageFile(B, Path);
    ASSERT_EQ(B.BitsPerPixel(), 8) << Path;
    ASSERT_GE(B.Width(), 3 * Size) << Path;
    ASSERT_GE(B.Height(), (Row + 1) * Size) << Path << " row " << Row;
    for (int32_t Cell = 0; Cell < 3; ++Cell) {
      bool Drawn = false;
      for (int32_t Y = Row * Size; Y < (Row + 1) * Size && !Drawn; ++Y)
        for (int32_t X = Cell * Size; X < (Cell + 1) * Size && !Drawn; ++X)
          Drawn = B.ScanLine(Y)[X] != 0;
      EXPECT_TRUE(Drawn) << Path << " row " << Row << " cell " << Cell;
    }
  }
  TVekDataBase D;
};

TEST_F(SampleBattlers, EveryHeroHasItsPosesAndWeaponsDrawn) {
  TDataBaseScope Scope(D);
  ASSERT_GE(D.Heroes->Count(), 4);
  for (int32_t I = 0; I < D.Heroes->Count(); ++I) {
    const TVekPlayerItem &H = *D.Heroes->Items(I);
    SCOPED_TRACE(H.Name);
    const TVekAnimation2Item *Set = D.BattlerAnimations->FindById(H.BattlerAnimationSet);
    ASSERT_NE(Set, nullptr);
    for (int32_t P = 0; P < 12; ++P) {
      const TVekBattleMyCharacterItem &Pose = *Set->Poses().GetByIndex(P);
      EXPECT_EQ(Pose.PoseKind, 0);
      ExpectStripDrawn("BattleCharSet", Pose.FileName, Pose.Row, 48);
    }
    for (uint16_t ItemId : H.InitialEquipment) {
      const TVekItemItem *Item = ItemId ? D.Items->FindById(ItemId) : nullptr;
      if (!Item || !Item->IsWeapon())
        continue;
      const TVekCBADataItem *Data = Item->BattlerAnimations.FindById(H.Id);
      ASSERT_NE(Data, nullptr) << Item->Name;
      ASSERT_GE(Data->WeaponStrip, 0) << Item->Name;
      const TVekCBAWeaponItem &W = *Set->Weapons().GetByIndex(Data->WeaponStrip);
      ExpectStripDrawn("BattleWeapon", W.FileName, W.Row, 64);
      if (Data->Ranged) {
        const TVekCBAWeaponItem &Shot = *Set->Weapons().GetByIndex(Data->ProjectileStrip);
        ExpectStripDrawn("BattleWeapon", Shot.FileName, Shot.Row, 64);
      }
    }
  }
}

} // namespace
} // namespace fbw::test
