// Battlers drawn on the board: a hero's pose strip as drawn and mirrored,
// its weapon strip in front, afterimages, and an enemy's picture with its
// blink, fades, translucency, zoom and bob. Pixels are checked against the
// fixture's art, and the whole pictures against golden captures (set
// FBW_UPDATE_GOLDEN=1 to write them anew, then look at them).
#include "tests/battlers/SpriteFixture.h"
#include "tests/support/GoldenPicture.h"

namespace fbw::test {
namespace {

// The blend of colour index I over black at opacity O.
uint16_t OverBlack(int32_t I, int32_t O) {
  const uint16_t C = ArtPixel(I);
  const int32_t W = O + 1;
  const int32_t R = ((C >> 11) * W) / 256, G = (((C >> 5) & 63) * W) / 256, B = ((C & 31) * W) / 256;
  return static_cast<uint16_t>(R * 2048 + G * 32 + B);
}

void CompareWithGolden(const std::string &Name, const TNimbraBoard &Board) {
  CompareBoardWithGolden("tests/battlers/golden/" + Name + ".png", Board);
}

class BattlerDrawTest : public SpriteTest {
protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Board.SetSize(160, 96);
    Board.Clear();
  }
  uint16_t At(int32_t X, int32_t Y) const { return Board.ScanLine(Y)[X]; }
  // Expected pixel for an art index: black where transparent.
  static uint16_t Art(int32_t I) { return I == 0 ? 0 : ArtPixel(I); }

  TNimbraBoard Board;
};

TEST_F(BattlerDrawTest, HeroPoseStripsAsDrawnAndMirrored) {
  TVekgPlayerItem &A = Hero(1);
  A.BattleInit();
  A.State = bsStanding;
  A.Facing = 0;
  A.PoseCell = 0;
  A.X = 40;
  A.Y = 48;
  A.DrawBattler(Board);
  TVekgPlayerItem &B = Hero(2);
  B.BattleInit();
  B.State = bsStanding;
  B.Facing = 1;
  B.PoseCell = 1;
  B.X = 120;
  B.Y = 48;
  B.DrawBattler(Board);
  // The cell's top-left is (X - 24, Y - 24); the mirrored cell reads its art right to left.
  for (int32_t Y = 0; Y < 48; ++Y)
    for (int32_t X = 0; X < 48; ++X) {
      ASSERT_EQ(At(16 + X, 24 + Y), Art(HeroArtIndex(X, Y))) << X << "," << Y;
      ASSERT_EQ(At(96 + X, 24 + Y), Art(HeroArtIndex(48 + 47 - X, Y))) << X << "," << Y;
    }
  EXPECT_EQ(At(15, 30), 0);
  EXPECT_EQ(At(64, 30), 0);
  CompareWithGolden("HeroStanding", Board);
}

TEST_F(BattlerDrawTest, AStrikeDrawsTheWeaponStripInFront) {
  TVekgPlayerItem &H = Hero(2);
  H.SetEquipmentRaw(0, 0);
  H.SetEquipmentRaw(1, iSword2);
  H.BattleInit();
  H.State = bsStrikeHand1;
  H.Facing = 0;
  H.PoseCell = 2;
  H.X = 80;
  H.Y = 48;
  H.DrawBattler(Board);
  // Pose 2 (row 2), cell 2 at (56, 24); the weapon's cell 2 (64 x 64) at
  // (48, 16), transparent on its left half, colour 202 on its right half.
  for (int32_t Y = 0; Y < 48; ++Y)
    for (int32_t X = 0; X < 48; ++X) {
      const int32_t BX = 56 + X, BY = 24 + Y;
      const uint16_t Want = BX >= 48 + 32 ? Art(202) : Art(HeroArtIndex(96 + X, 96 + Y));
      ASSERT_EQ(At(BX, BY), Want) << X << "," << Y;
    }
  EXPECT_EQ(At(48 + 40, 16 + 2), Art(202)) << "the weapon reaches above the hero";
  CompareWithGolden("HeroStrike", Board);
}

TEST_F(BattlerDrawTest, AfterimagesFadeBehindAMovingHero) {
  Board.SetSize(160, 120);
  Board.Clear();
  TVekgPlayerItem &H = Hero(1);
  H.BattleInit();
  H.State = bsStepForward;
  H.PoseCell = 0;
  H.MoveKind = 2;
  H.TrailShown = 1;
  H.X = 100;
  H.Y = 60;
  H.TrailX1 = 90, H.TrailY1 = 66;
  H.TrailX2 = 80, H.TrailY2 = 72;
  H.TrailX3 = 70, H.TrailY3 = 78;
  H.DrawBattler(Board);
  // Pose 8 (row 8). The oldest ghost at (46, 54) alone covers column 46..55
  // of its bottom rows: opacity 64 over black.
  EXPECT_EQ(At(46 + 10, 54 + 47), OverBlack(HeroArtIndex(10, 8 * 48 + 47), 64));
  // The newest at (66, 42) shows through the hero's transparent first columns (76 to 79).
  EXPECT_EQ(At(77, 43), OverBlack(HeroArtIndex(11, 8 * 48 + 1), 192));
  EXPECT_EQ(H.TrailX1, 100);
  EXPECT_EQ(H.TrailY1, 60);
  EXPECT_EQ(H.TrailX2, 90);
  EXPECT_EQ(H.TrailX3, 80);

  // A ghost on the same row as the newer position is left out.
  Board.Clear();
  H.TrailX1 = 90, H.TrailY1 = 60;
  H.TrailX2 = 80, H.TrailY2 = 60;
  H.TrailX3 = 70, H.TrailY3 = 60;
  H.DrawBattler(Board);
  EXPECT_EQ(At(46 + 10, 36 + 30), 0);
}

class EnemyDrawTest : public BattlerDrawTest {
protected:
  void SetUp() override {
    BattlerDrawTest::SetUp();
    DbMonsters->GetById(1)->PictureName = "Blob";
    DbMonsters->GetById(2)->PictureName = "Blob";
    WriteArt("Monster/Blob.bmp", 32, 24, EnemyArt);
    VekgMonster->Reset();
    Enemy = VekgMonster->GetOrCreate(1);
    Enemy->SetMonster(1);
    Enemy->X = 80;
    Enemy->Y = 48;
    Enemy->PoseTimer = 0;
  }
  // 8 x 8 blocks of colours 1 to 12, and a transparent first column.
  static uint8_t EnemyArt(int32_t X, int32_t Y) { return X == 0 ? 0 : static_cast<uint8_t>(1 + X / 8 + 4 * (Y / 8)); }
  // The enemy is drawn at (64, 36): the centre less half the picture.
  bool Drawn() const { return At(64 + 5, 36 + 5) != 0; }

  TVekgMonsterItem *Enemy = nullptr;
};

TEST_F(EnemyDrawTest, PictureAsDrawnAndMirroredAboutItsCentre) {
  Enemy->DrawBattler(Board);
  for (int32_t Y = 0; Y < 24; ++Y)
    for (int32_t X = 0; X < 32; ++X)
      ASSERT_EQ(At(64 + X, 36 + Y), Art(EnemyArt(X, Y))) << X << "," << Y;
  Enemy->Facing = 1;
  Enemy->X = 120;
  Enemy->DrawBattler(Board);
  for (int32_t Y = 0; Y < 24; ++Y)
    for (int32_t X = 0; X < 32; ++X)
      ASSERT_EQ(At(104 + X, 36 + Y), Art(EnemyArt(31 - X, Y))) << X << "," << Y;
  CompareWithGolden("Enemy", Board);
}

struct TEnemyCase {
  const char *Name;
  int32_t Hp, Blink, DeathFade;
  bool Drawn;
};

TEST_F(EnemyDrawTest, BlinkAndDeathHideTheEnemy) {
  const TEnemyCase Cases[] = {
      {"alive", 30, 0, 0, true},        {"blink 7 hides", 30, 7, 0, false},  {"blink 12 shows", 30, 12, 0, true},
      {"blink 5 hides", 30, 5, 0, false}, {"blink 4 shows", 30, 4, 0, true}, {"dead", 0, 0, 0, false},
      {"dead but fading", 0, 0, 20, true},
  };
  for (const TEnemyCase &C : Cases) {
    Board.Clear();
    Enemy->Hp = C.Hp;
    Enemy->BlinkTimer = C.Blink;
    Enemy->DeathFadeTimer = C.DeathFade;
    Enemy->DrawBattler(Board);
    EXPECT_EQ(Drawn(), C.Drawn) << C.Name;
  }
}

struct TOpacityCase {
  const char *Name;
  int32_t MonsterId, DeathFade, SelfDestruct;
  int32_t Opacity;
};

TEST_F(EnemyDrawTest, FadesAndTranslucency) {
  // Sample a pixel of colour 1 + 0 + 4 x 0 = 1 at (5, 5).
  const TOpacityCase Cases[] = {
      {"death fade 20", 1, 20, 0, 140},
      {"self-destruct 20", 1, 0, 20, 240},
      {"translucent", 2, 0, 0, 255 * 160 / 255},
      {"translucent and fading", 2, 30, 0, 210 * 160 / 255},
  };
  for (const TOpacityCase &C : Cases) {
    Board.Clear();
    Enemy->MonsterId = C.MonsterId;
    Enemy->DeathFadeTimer = C.DeathFade;
    Enemy->SelfDestructTimer = C.SelfDestruct;
    Enemy->DrawBattler(Board);
    EXPECT_EQ(At(64 + 5, 36 + 5), OverBlack(1, C.Opacity)) << C.Name;
  }
}

TEST_F(EnemyDrawTest, SelfDestructionGrowsAndFloatingBobs) {
  // Timer 10: zoom (20 - 10) / 20 + 1 = 1.5, the picture 48 x 36 about (80, 48).
  Enemy->SelfDestructTimer = 10;
  Enemy->DrawBattler(Board);
  EXPECT_NE(At(80 - 20, 48), 0);
  EXPECT_EQ(At(80 - 25, 48), 0);
  EXPECT_NE(At(80 + 23, 48 + 17), 0);
  EXPECT_EQ(At(80 + 25, 48), 0);

  // A floating monster sinks by Trunc(Sin256(64) x 4) = 4 at pose timer 64.
  Board.Clear();
  Enemy->SelfDestructTimer = 0;
  Enemy->MonsterId = 2;
  DbMonsters->GetById(2)->Transparent = false;
  Enemy->PoseTimer = 64;
  Enemy->DrawBattler(Board);
  EXPECT_EQ(At(64 + 5, 36 + 4 + 5), Art(EnemyArt(5, 5)));
  EXPECT_EQ(At(64 + 5, 36 + 3), 0);
}

} // namespace
} // namespace fbw::test
