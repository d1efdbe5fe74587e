// The pictures: show and move with their easing, the rotation's wind-down,
// the waver's calming, the split into halves by the transparent colour,
// the map scroll of map-fixed pictures, the draw order and colour controls,
// and the saved form of section 103.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "media/BmpImage.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Streams.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"

namespace fbw {
namespace {

// Writes small bitmaps into the game folder, shows them in the picture slots and runs UpdateAll to
// advance them. The tests then read a slot's values, its top and bottom sheets or the pixels of a
// board.
class Pictures : public test::WorldTest {
protected:
  // A W x H picture: column x < W / 2 is index Left, the rest index Right;
  // index I has colour (I x 8, 0, 0); index 0 is (0, 0, 248).
  void WriteTwoColourPicture(const std::string &Name, int32_t W, int32_t H, uint8_t Left, uint8_t Right) {
    TBitmap Picture;
    Picture.SetFormat(8, W, H);
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t X = 0; X < W; ++X)
        Picture.ScanLine(Y)[X] = X < W / 2 ? Left : Right;
    for (int I = 0; I < 256; ++I)
      Picture.Palette[static_cast<size_t>(I)] = {uint8_t(I * 8), 0, 0, 0};
    Picture.Palette[0] = {0, 0, 248, 0};
    TMemoryStream Bytes;
    WriteBmpImage(Picture, Bytes);
    Env.WriteGameFile("Picture/" + Name + ".bmp", std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }
  TVekgPictureItem &Pic(int32_t Id) { return *VekgPicture->GetPicture(Id); }
  // The fixed values are neutral: size and colour values at 100 and both transparencies at 0.
  void ShowPlain(int32_t Id, const std::string &Name, int32_t X, int32_t Y, int32_t Effect = 0,
                 int32_t Power = 0, bool MapFixed = false, bool TransparentColour = false) {
    Pic(Id).Show(Name, X, Y, MapFixed, 100, 0, 0, TransparentColour, 100, 100, 100, 100, Effect, Power);
  }
  void Updates(int32_t N) {
    for (int32_t I = 0; I < N; ++I)
      VekgPicture->UpdateAll();
  }
};

TEST_F(Pictures, TheFiftySlotsAndTheAssertionForAnyOtherId) {
  EXPECT_EQ(VekgPicture->Count(), 50);
  EXPECT_EQ(VekgPicture->GetPicture(1)->Id, 1);
  EXPECT_EQ(VekgPicture->GetPicture(50)->Id, 50);
  // These are the ids next to the range 1 to 50 and a negative one. The message is compared in
  // full, so its number is part of what must stay the same.
  for (int32_t Id : {0, 51, -3}) {
    try {
      VekgPicture->GetPicture(Id);
      FAIL() << Id;
    } catch (const EAssertionFailed &E) {
      EXPECT_STREQ(E.what(), "Assertion failure (VGD_Picture, 526 Line)");
    }
  }
}

TEST_F(Pictures, AMoveOverNFramesFollowsTheRemainingFramesRuleAndArrivesOnTheNth) {
  ShowPlain(1, "", 100, 50);
  // A value moves by the remaining distance over the remaining frames: 60 / 6 = 10, then 50 / 5 =
  // 10, and the last frame lands on the target. The arguments are X, Y, magnification, top and
  // bottom transparency, four colour values, effect, power and frames.
  Pic(1).Move(160, 50, 200, 50, 80, 0, 50, 100, 100, 0, 0, 6);
  const double Xs[] = {110, 120, 130, 140, 150, 160};
  for (double X : Xs) {
    Updates(1);
    EXPECT_DOUBLE_EQ(Pic(1).X, X);
  }
  EXPECT_DOUBLE_EQ(Pic(1).Magnify, 200);
  EXPECT_DOUBLE_EQ(Pic(1).TopTransparency, 50);
  EXPECT_DOUBLE_EQ(Pic(1).BottomTransparency, 80);
  EXPECT_DOUBLE_EQ(Pic(1).Red, 0);
  EXPECT_EQ(Pic(1).FramesLeft, 0);
  // A move of 0 frames jumps at the next update.
  Pic(1).Move(-40, 7, 100, 0, 0, 100, 100, 100, 100, 0, 0, 0);
  EXPECT_DOUBLE_EQ(Pic(1).X, 160);
  Updates(1);
  EXPECT_DOUBLE_EQ(Pic(1).X, -40);
  EXPECT_DOUBLE_EQ(Pic(1).Y, 7);
}

TEST_F(Pictures, AShowWithoutEffectHasNoPowerAndAMoveCanStartTurningAtOnce) {
  ShowPlain(2, "", 0, 0, 0, 5);
  EXPECT_DOUBLE_EQ(Pic(2).EffectPower, 0);
  EXPECT_EQ(Pic(2).TargetPower, 0);
  // A picture without an effect has no speed to ease from, so the power is 5 at once and not after
  // 20 frames.
  Pic(2).Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 1, 5, 20);
  EXPECT_EQ(Pic(2).Effect, 1);
  EXPECT_DOUBLE_EQ(Pic(2).EffectPower, 5);
  Updates(1);
  EXPECT_DOUBLE_EQ(Pic(2).Angle, 5);
  Updates(1);
  EXPECT_DOUBLE_EQ(Pic(2).Angle, 10);
}

TEST_F(Pictures, ASpinningPictureEasesToANewSpeed) {
  ShowPlain(3, "", 0, 0, 1, 4);
  // (12 - 4) / 4 adds 2 a frame. The power is eased before the angle is turned, so the first
  // update already turns by 6.
  Pic(3).Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 1, 12, 4);
  const double Powers[] = {6, 8, 10, 12, 12};
  double Angle = 0;
  for (double P : Powers) {
    Updates(1);
    Angle += P;
    EXPECT_DOUBLE_EQ(Pic(3).EffectPower, P);
    EXPECT_DOUBLE_EQ(Pic(3).Angle, Angle) << "the angle is not wrapped while turning";
  }
}

TEST_F(Pictures, ARotationToldToStopFinishesItsTurnAndStaysUpright) {
  struct Case {
    int32_t SpunBefore; // updates at speed 8 before the stop
    int32_t Frames;
    int32_t StopsAt;    // the update after the stop whose angle is 0
  } Cases[] = {
      // 60 frames, 32 frames a turn: angles 32, 40, ... 248, then 256 becomes 0
      // on update 29, when 31 frames are left.
      {3, 60, 29},
      // From upright it turns while more than 32 frames remain and a whole
      // turn more: 8 x 32 = 256 on update 32.
      {0, 60, 32},
      // With 0 frames it finishes the turn under way: 24 + 8 x 29 = 256.
      {3, 0, 29},
  };
  for (const Case &C : Cases) {
    // The slot is used again for the next case, so Show has to set the angle back to 0 for the
    // counts to hold.
    ShowPlain(4, "", 0, 0, 1, 8);
    Updates(C.SpunBefore);
    Pic(4).Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, C.Frames);
    EXPECT_EQ(Pic(4).Effect, 0);
    EXPECT_DOUBLE_EQ(Pic(4).EffectPower, 8) << "the power stays while winding down";
    for (int32_t U = 1; U < C.StopsAt; ++U) {
      Updates(1);
      EXPECT_DOUBLE_EQ(Pic(4).Angle, 8.0 * (C.SpunBefore + U)) << C.Frames << " update " << U;
    }
    Updates(1);
    EXPECT_DOUBLE_EQ(Pic(4).Angle, 0) << C.Frames;
    // 40 updates go past the frames left of the move, at most 31, so a rotation that started again
    // at its end would show.
    Updates(40);
    EXPECT_DOUBLE_EQ(Pic(4).Angle, 0) << C.Frames << ": it stays upright";
  }
}

TEST_F(Pictures, AWaverToldToStopCalmsDownAndStaysAWaver) {
  ShowPlain(5, "", 0, 0, 2, 6);
  // Asking for effect 0 does not end a waver at once. The effect stays 2 while the power falls by
  // 6 / 3 = 2 a frame, and the phase goes on by 8 an update, which makes 24 after three.
  Pic(5).Move(0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 3);
  const double Powers[] = {4, 2, 0};
  for (double P : Powers) {
    Updates(1);
    EXPECT_EQ(Pic(5).Effect, 2);
    EXPECT_DOUBLE_EQ(Pic(5).EffectPower, P);
  }
  EXPECT_EQ(Pic(5).WaverPhase, 24);
}

TEST_F(Pictures, WithTheTransparentColourAPictureIsSplitIntoItsHalves) {
  WriteTwoColourPicture("Tall", 4, 5, 3, 3);
  // Both sheets keep the full height of 5, and the rows of the other half are filled with index 0,
  // which a transparent sheet does not draw. The cut is at 5 / 2 = 2.
  ShowPlain(6, "Tall", 50, 50, 0, 0, false, true);
  const TNimbraSheet &Top = *Pic(6).TopSheet, &Bottom = *Pic(6).BottomSheet;
  ASSERT_EQ(Top.Height(), 5);
  EXPECT_TRUE(Top.Transparent);
  EXPECT_TRUE(Bottom.Transparent);
  for (int32_t Row = 0; Row < 5; ++Row) {
    // Rows 0 and 1 above, rows 2 to 4 (the odd middle row too) below.
    EXPECT_EQ(Top.ScanLine(Row)[1], Row < 2 ? 3 : 0) << Row;
    EXPECT_EQ(Bottom.ScanLine(Row)[1], Row < 2 ? 0 : 3) << Row;
  }
  // Without it the whole picture is one opaque sheet, index 0 included.
  WriteTwoColourPicture("Zero", 4, 4, 0, 0);
  ShowPlain(7, "Zero", 100, 100);
  EXPECT_FALSE(Pic(7).TopSheet->Transparent);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  VekgPicture->DrawAll(Board);
  // Lut gives the board's colour for an index. The nonzero pixel proves that index 0 was painted,
  // since an untouched board holds 0.
  EXPECT_EQ(Board.ScanLine(100)[100], Pic(7).TopSheet->Lut[0]);
  EXPECT_NE(Board.ScanLine(100)[100], 0);
}

TEST_F(Pictures, AHigherIdIsDrawnOverALowerOne) {
  WriteTwoColourPicture("Low", 8, 8, 10, 10);
  WriteTwoColourPicture("High", 8, 8, 20, 20);
  // The higher id is shown first, so the result tells drawing by id from drawing in the order of
  // showing.
  ShowPlain(9, "High", 104, 104);
  ShowPlain(8, "Low", 100, 100);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  VekgPicture->DrawAll(Board);
  // The picture's centre is at its position: 8 x 8 from (96, 96) and (100, 100).
  const uint16_t LowColour = Pic(8).TopSheet->Lut[10], HighColour = Pic(9).TopSheet->Lut[20];
  EXPECT_EQ(Board.ScanLine(97)[97], LowColour);
  // (102, 102) lies in both squares, 96 to 103 and 100 to 107, so this pixel decides which picture
  // is on top.
  EXPECT_EQ(Board.ScanLine(102)[102], HighColour);
  EXPECT_EQ(Board.ScanLine(107)[107], HighColour);
  EXPECT_EQ(Board.ScanLine(95)[95], 0);
}

TEST_F(Pictures, DrawingTakesTheRoundedToneTheScreenFlashAndTheTransparencies) {
  WriteTwoColourPicture("Tone", 8, 8, 10, 10);
  Pic(10).Show("Tone", 100, 100, false, 100, 30, 70, true, 100, 100, 100, 100, 0, 0);
  // The tones are set directly to get halves, which round to the even neighbour; the flash
  // strength 12.5 likewise becomes 12.
  Pic(10).Red = 99.5;   // rounds to 100
  Pic(10).Green = 40.5; // rounds to 40
  VekgScreen->Flash(31, 20, 10, 12.5, 30, 0);
  VekgScreen->ShakeX = 3;
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  // Drawing is what sets the sheets' colour controls and opacity, so they are read after it.
  VekgPicture->DrawAll(Board);
  const TNimbraColorControl &C = Pic(10).TopSheet->ColorControl2();
  EXPECT_EQ(C.ToneRed(), 100);
  EXPECT_EQ(C.ToneGreen(), 40);
  EXPECT_EQ(C.TintRed(), 31);
  EXPECT_EQ(C.TintBlue(), 10);
  EXPECT_EQ(C.TintStrength(), 12);
  EXPECT_EQ(Pic(10).BottomSheet->ColorControl2().ToneGreen(), 40);
  // 255 - 30 x 255 / 100 = 178.5 and 255 - 70 x 2.55 = 76.5, halves to even.
  EXPECT_EQ(Pic(10).TopSheet->Opacity, 178);
  EXPECT_EQ(Pic(10).BottomSheet->Opacity, 76);
  // The shake moves the picture 3 pixels right: its left column at 96 + 3.
  EXPECT_NE(Board.ScanLine(97)[99], 0);
  EXPECT_EQ(Board.ScanLine(97)[98], 0);
}

TEST_F(Pictures, OnlyMapFixedPicturesFollowTheScrollAndAMoveUnderWayScrollsWithThem) {
  ShowPlain(11, "", 100, 50, 0, 0, true);
  ShowPlain(12, "", 100, 50, 0, 0, false);
  Pic(11).Move(160, 50, 100, 0, 0, 100, 100, 100, 100, 0, 0, 6);
  Updates(2);
  EXPECT_DOUBLE_EQ(Pic(11).X, 120);
  // The view moved right by 10 pixels: the picture and its target 10 left.
  PictureLinks().ScrollPictures(1, 160);
  // 16 units make a pixel, so 160 move it by 10. Start, current place and target shift together,
  // which keeps the pace: (150 - 110) / 4 = 10 a frame for the four frames left.
  EXPECT_DOUBLE_EQ(Pic(11).X, 110);
  EXPECT_DOUBLE_EQ(Pic(11).TargetX, 150);
  EXPECT_DOUBLE_EQ(Pic(11).StartX, 90);
  EXPECT_DOUBLE_EQ(Pic(12).X, 100);
  Updates(4);
  EXPECT_DOUBLE_EQ(Pic(11).X, 150);
  struct Case {
    int32_t Direction, N;
    double DX, DY;
  } Cases[] = {{0, 32, 0, 2}, {2, 32, 0, -2}, {3, 8, 0.5, 0}, {1, 8, -0.5, 0}};
  for (const Case &C : Cases) {
    const double X = Pic(11).X, Y = Pic(11).Y;
    // Direction 0 is up, 1 right, 2 down and 3 left for the view; the picture goes the opposite
    // way, and 8 units count as half a pixel.
    PictureLinks().ScrollPictures(C.Direction, C.N);
    EXPECT_DOUBLE_EQ(Pic(11).X, X + C.DX) << C.Direction;
    EXPECT_DOUBLE_EQ(Pic(11).Y, Y + C.DY) << C.Direction;
  }
}

TEST_F(Pictures, AMapFixedMoveKeepsTheRemainingDistanceOnTopOfTheNewPosition) {
  ShowPlain(13, "", 100, 50, 0, 0, true);
  Pic(13).Move(200, 50, 100, 0, 0, 100, 100, 100, 100, 0, 0, 10);
  Updates(5); // X 150, 50 still to go
  // The 200 - 150 = 50 pixels still to go are added to the new X of 0. Y had nothing left to go,
  // so its target is the plain 80.
  Pic(13).Move(0, 80, 100, 0, 0, 100, 100, 100, 100, 0, 0, 10);
  EXPECT_DOUBLE_EQ(Pic(13).StartX, 150);
  EXPECT_DOUBLE_EQ(Pic(13).TargetX, 50);
  EXPECT_DOUBLE_EQ(Pic(13).TargetY, 80);
}

TEST_F(Pictures, EraseEmptiesTheSlotButTheEasingGoesOn) {
  WriteTwoColourPicture("Gone", 4, 4, 1, 1);
  ShowPlain(14, "Gone", 10, 10);
  Pic(14).Move(30, 10, 100, 0, 0, 100, 100, 100, 100, 0, 0, 2);
  // Erasing clears the name and the sheets but leaves the move running, so X still reaches 30 in
  // two updates.
  PictureLinks().ErasePictures();
  EXPECT_TRUE(Pic(14).Name.empty());
  EXPECT_EQ(Pic(14).BottomSheet->Width(), 0);
  Updates(2);
  EXPECT_DOUBLE_EQ(Pic(14).X, 30);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  VekgPicture->DrawAll(Board);
  EXPECT_EQ(Board.ScanLine(10)[10], 0);
  // A show of no name shows nothing, not the slot's earlier picture.
  ShowPlain(15, "Gone", 10, 10);
  ShowPlain(15, "", 10, 10);
  VekgPicture->DrawAll(Board);
  EXPECT_EQ(Board.ScanLine(10)[10], 0);
}

std::vector<uint8_t> RecordBytes(TCatalogBaseItem &R) {
  TMemoryStream Out;
  R.SaveToStream(Out);
  return Out.Bytes();
}

TEST_F(Pictures, TheSavedFormWritesOnlyWhatDiffersFromTheDefaults) {
  // A record is a list of fields, each a number, a length and the data, closed by 0. Doubles take
  // 8 bytes, low byte first. Whole numbers go in groups of 7 bits, high group first, with the top
  // bit set on a group that another follows: 130 is 0x81 0x02, that is 1 x 128 + 2.
  // TargetSaturation is written at 0 because its default is another value.
  struct Case {
    std::function<void(TVekgPictureItem &)> Set;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      {[](TVekgPictureItem &) {}, {0}},
      {[](TVekgPictureItem &P) { P.Name = "Ab"; }, {1, 2, 'A', 'b', 0}},
      {[](TVekgPictureItem &P) { P.X = 0.5; }, {4, 8, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0}},
      {[](TVekgPictureItem &P) { P.MapFixed = true; }, {6, 1, 1, 0}},
      {[](TVekgPictureItem &P) { P.TransparentColour = true; }, {9, 1, 1, 0}},
      {[](TVekgPictureItem &P) { P.Effect = 2; }, {15, 1, 2, 0}},
      {[](TVekgPictureItem &P) { P.BottomTransparency = 2; }, {18, 8, 0, 0, 0, 0, 0, 0, 0, 0x40, 0}},
      {[](TVekgPictureItem &P) { P.TargetMagnify = 50; }, {33, 1, 50, 0}},
      {[](TVekgPictureItem &P) { P.TargetBottomTransparency = 5; }, {35, 1, 5, 0}},
      {[](TVekgPictureItem &P) { P.TargetSaturation = 0; }, {44, 1, 0, 0}},
      {[](TVekgPictureItem &P) { P.TargetPower = 3; }, {46, 1, 3, 0}},
      {[](TVekgPictureItem &P) { P.FramesLeft = 130; }, {51, 2, 0x81, 0x02, 0}},
      {[](TVekgPictureItem &P) { P.WaverPhase = 8; }, {53, 1, 8, 0}},
  };
  for (const Case &C : Cases) {
    // A fresh record for each case, so the one changed field accounts for the bytes. The id 1 is
    // not among them.
    TVekgPictureItem P(1);
    C.Set(P);
    EXPECT_EQ(RecordBytes(P), C.Bytes) << int(C.Bytes[0]);
  }
}

TEST_F(Pictures, ASaveWithPicturesRoundTripsAndLoadsThePicturesAgain) {
  WriteTwoColourPicture("Saved", 6, 4, 2, 5);
  ShowPlain(20, "Saved", 40, 60, 1, 3, true, true);
  Pic(20).Move(80, 90, 150, 10, 20, 50, 60, 70, 80, 1, 9, 12);
  Updates(3);
  const std::vector<uint8_t> First = SaveBytes();
  LoadBytes(First);
  EXPECT_EQ(VekgPicture->Count(), 50);
  EXPECT_EQ(Pic(20).Name, "Saved");
  EXPECT_EQ(Pic(20).TopSheet->Width(), 6);
  // Row 3 of 4 belongs to the lower half; an unsplit sheet would hold index 2 here.
  EXPECT_EQ(Pic(20).TopSheet->ScanLine(3)[0], 0) << "split again after the load";
  EXPECT_EQ(Pic(20).FramesLeft, 9);
  EXPECT_EQ(SaveBytes(), First);
}

TEST_F(Pictures, ASaveWhosePictureFileIsMissingFailsWithNoSlotsLeft) {
  WriteTwoColourPicture("Brief", 4, 4, 1, 1);
  ShowPlain(1, "Brief", 0, 0);
  const std::vector<uint8_t> Bytes = SaveBytes();
  // The save holds the picture's name and not its pixels, so the load needs the file. Without it
  // the load throws and leaves an empty list, not 50 slots partly filled.
  std::filesystem::remove(Env.GameDir() + "Picture/Brief.bmp");
  EXPECT_ANY_THROW(LoadBytes(Bytes));
  EXPECT_EQ(VekgPicture->Count(), 0);
}

} // namespace
} // namespace fbw
