// System state: switches and variables, overrides of the database's
// musics, sounds, transitions and system graphic, music bookkeeping, the
// message face and the sound locks of a reset.
#include <gtest/gtest.h>

#include "media/AudioSonarel.h"
#include "media/NimbraSheet.h"
#include "media/Sonarel.h"
#include "shell/GR_System.h"
#include "shell/ShellContext.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "tests/world/WorldFixture.h"

namespace fbw::test {
namespace {

using SystemState = WorldTest;

TEST_F(SystemState, SwitchesGrowOnWriteAndReadZeroOutside) {
  TVekgSystem &S = *VekgSystem;
  // Switch ids count from 1, so writing id 5000 grows the list to exactly 5000 entries. The
  // entries filled in by the growth read 0, as 4999 shows.
  S.SetSwitch(5000, 1);
  EXPECT_EQ(S.GetSwitchCount(), 5000);
  EXPECT_EQ(S.GetSwitch(5000), 1);
  EXPECT_EQ(S.GetSwitch(4999), 0);
  EXPECT_EQ(S.GetSwitch(5001), 0);
  EXPECT_EQ(S.GetSwitch(0), 0);
  EXPECT_EQ(S.GetSwitch(-3), 0);
  // Writes to id 0 or below are dropped without an error and leave the count alone.
  S.SetSwitch(0, 1);
  S.SetSwitch(-1, 1);
  EXPECT_EQ(S.GetSwitchCount(), 5000);
  // A write inside the list never shrinks it to the id written; only SetSwitchCount cuts it.
  S.SetSwitch(10, 1);
  EXPECT_EQ(S.GetSwitchCount(), 5000);
  // The cut to 3 discards switch 10, which held 1 until now, so it reads 0 like an id that was
  // never written.
  S.SetSwitchCount(3);
  EXPECT_EQ(S.GetSwitch(10), 0);
}

TEST_F(SystemState, VariablesAreSigned32BitValues) {
  TVekgSystem &S = *VekgSystem;
  // The two extremes and -1 check that neither the list nor the stream format loses the sign or
  // the top bit.
  const int32_t Values[] = {0, 1, -1, INT32_MAX, INT32_MIN, 123456789};
  for (int32_t I = 0; I < 6; ++I)
    S.SetVariable(I + 1, Values[I]);
  EXPECT_EQ(S.GetVariableCount(), 6);
  for (int32_t I = 0; I < 6; ++I)
    EXPECT_EQ(S.GetVariable(I + 1), Values[I]);
  // Ids 7 and 0 lie just outside the filled range 1 to 6 on either side.
  EXPECT_EQ(S.GetVariable(7), 0);
  EXPECT_EQ(S.GetVariable(0), 0);
  TMemoryStream Stream;
  S.SaveToStream(Stream);
  // Saving leaves the position behind the last byte written, so the stream must be rewound before
  // it is read.
  Stream.SetPosition(0);
  TVekgSystem Loaded;
  Loaded.LoadFromStream(Stream);
  for (int32_t I = 0; I < 6; ++I)
    EXPECT_EQ(Loaded.GetVariable(I + 1), Values[I]);
}

TEST_F(SystemState, DamagedSwitchBlocksReadAsZero) {
  // Ten switches claimed, two stored.
  TMemoryStream S;
  // Each field is its number, its length and its data. Field 31 has one byte, the claimed count
  // 10; field 32 has two bytes, the switches themselves, both 1.
  for (std::vector<uint8_t> Field : {std::vector<uint8_t>{31, 1, 10}, std::vector<uint8_t>{32, 2, 1, 1}})
    S.WriteBuffer(Field.data(), static_cast<int64_t>(Field.size()));
  // A zero in place of a field number ends the record.
  S.WriteByte(0);
  S.SetPosition(0);
  VekgSystem->LoadFromStream(S);
  // Switch 2 is the last one stored. Switch 9 lies inside the claimed ten but has no byte behind
  // it, so it must read 0 and not whatever lies past the block.
  EXPECT_EQ(VekgSystem->GetSwitch(2), 1);
  EXPECT_EQ(VekgSystem->GetSwitch(9), 0);
  // A write into the claimed but unstored part must work after such a load.
  VekgSystem->SetSwitch(9, 1);
  EXPECT_EQ(VekgSystem->GetSwitch(9), 1);
}

TEST_F(SystemState, MusicOverridesEqualToTheDatabaseAreEmpty) {
  DbSystem->BattleMusic.FileName = "Battle1";
  DbSystem->BattleMusic.Volume = 90;
  TVekMusic Same;
  Same.FileName = "Battle1";
  Same.Volume = 90;
  // A music equal to the database's is kept as no override at all. The addresses are compared,
  // because an equal copy would pass a comparison of values.
  VekgSystem->SetBattleMusic(Same);
  EXPECT_EQ(&VekgSystem->GetBattleMusic(), &DbSystem->BattleMusic);
  TVekMusic Other;
  Other.FileName = "Battle1";
  Other.Volume = 70;
  // The file name alone does not decide equality: the volume of 70 against 90 is enough to make an
  // override.
  VekgSystem->SetBattleMusic(Other);
  EXPECT_EQ(VekgSystem->GetBattleMusic().Volume, 70);
  // Setting the database's values again must remove the override with volume 70, not leave it in
  // force.
  VekgSystem->SetBattleMusic(Same);
  EXPECT_EQ(VekgSystem->GetBattleMusic().Volume, 90);

  // The saved override of the battle music (field 72) holds no file name.
  TMemoryStream Stream;
  VekgSystem->SaveToStream(Stream);
  Stream.SetPosition(0);
  TVekgSystem Loaded;
  Loaded.LoadFromStream(Stream);
  // The same address after loading shows that the override came back empty and the getter falls
  // through to the database.
  EXPECT_EQ(&Loaded.GetBattleMusic(), &DbSystem->BattleMusic);
}

TEST_F(SystemState, EverySystemMusicSlotHasItsOwnOverride) {
  // The slots run from 0 (battle) to 6 (game over). Each music is named after its slot number, so
  // a slot wired to the wrong field shows as a wrong name below.
  for (int32_t Slot = smBattle; Slot <= smGameOver; ++Slot) {
    TVekMusic M;
    M.FileName = "Slot" + std::to_string(Slot);
    VekgSystem->SetSystemMusic(static_cast<TSystemMusicSlot>(Slot), M);
  }
  EXPECT_EQ(VekgSystem->GetBattleMusic().FileName, "Slot0");
  EXPECT_EQ(VekgSystem->GetBattleEndMusic().FileName, "Slot1");
  EXPECT_EQ(VekgSystem->GetInnMusic().FileName, "Slot2");
  EXPECT_EQ(VekgSystem->GetBoatMusic().FileName, "Slot3");
  EXPECT_EQ(VekgSystem->GetShipMusic().FileName, "Slot4");
  EXPECT_EQ(VekgSystem->GetAirshipMusic().FileName, "Slot5");
  EXPECT_EQ(VekgSystem->GetGameOverMusic().FileName, "Slot6");
  // The title music is not among the slots set above, so it still comes from the database.
  EXPECT_EQ(VekgSystem->GetTitleMusic().FileName, DbSystem->TitleMusic.FileName);
  // The remembered musics are untouched.
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "(OFF)");
  EXPECT_EQ(VekgSystem->MemorisedMusic().FileName, "(OFF)");
}

TEST_F(SystemState, SoundAndTransitionOverrides) {
  DbSystem->EscapeSound.FileName = "Run";
  TVekSound S;
  S.FileName = "Run";
  // The names agree and only the tempo differs, which is enough for the sound to count as an
  // override.
  S.Tempo = 120;
  VekgSystem->SetEscapeSound(S);
  EXPECT_EQ(VekgSystem->GetEscapeSound().Tempo, 120);
  // With tempo 100 the sound equals the database's in full, so the override goes and the getter
  // hands out the database's own record.
  S.Tempo = 100;
  VekgSystem->SetEscapeSound(S);
  EXPECT_EQ(&VekgSystem->GetEscapeSound(), &DbSystem->EscapeSound);

  // Without an override the getter reads the database at the time of the call, so a later change
  // there is seen at once.
  DbSystem->BattleStartEraseTransition = 4;
  EXPECT_EQ(VekgSystem->GetBattleStartEraseTransition(), 4);
  VekgSystem->SetTransition(stBattleStartErase, 9);
  EXPECT_EQ(VekgSystem->GetBattleStartEraseTransition(), 9);
  // 4 is the database's value at this moment, so it clears the override instead of being stored.
  // The change to 6 that follows proves it: a stored 4 would hide it.
  VekgSystem->SetTransition(stBattleStartErase, 4);
  DbSystem->BattleStartEraseTransition = 6;
  EXPECT_EQ(VekgSystem->GetBattleStartEraseTransition(), 6);
}

TEST_F(SystemState, SystemGraphicOverrideHoldsAllThreeOrNone) {
  // No picture files are named, so reloading the graphic leaves it empty.
  DbSystem->WindowStyle = 0;
  DbSystem->FontKind = 0;
  // Style 1 differs from the database's 0 and is stored in the field, but with an empty name the
  // getter still answers with the database's 0.
  VekgSystem->SetSystemGraphic("", 1, 0);
  EXPECT_EQ(VekgSystem->GetWindowStyle(), 0); // in force only while a name is set
  EXPECT_EQ(VekgSystem->WindowStyle, 1);
  // Now name, style and font all equal the database's, so the stored style goes back to 0.
  VekgSystem->SetSystemGraphic("", 0, 0);
  EXPECT_EQ(VekgSystem->WindowStyle, 0);
  EXPECT_EQ(VekgSystem->GetSystemGraphicName(), "");
}

TEST_F(SystemState, SystemGraphicOfTheDatabaseWithAnotherFontKeepsAllThree) {
  // The pictures must be on disk before the setter is called, because it loads the graphic at
  // once.
  WritePicture("System/Skin.bmp", 160, 80);
  WritePicture("System/Other.bmp", 160, 80);
  DbSystem->SystemGraphic = "Skin";
  // Only the font differs from the database, yet the name is stored as well. With an empty name
  // the override would not be in force and font 1 would be lost.
  VekgSystem->SetSystemGraphic("Skin", 0, 1);
  EXPECT_EQ(VekgSystem->SystemGraphicName, "Skin");
  EXPECT_EQ(VekgSystem->GetFontKind(), 1);
  EXPECT_TRUE(VekgSystem->GetSystemGraphic().UseMincho);
  VekgSystem->SetSystemGraphic("Other", 1, 0);
  EXPECT_EQ(VekgSystem->GetSystemGraphicName(), "Other");
  EXPECT_EQ(VekgSystem->GetSystemGraphic().TiledBackground, 1);
  // All three match the database again, so all are emptied, and the graphic is loaded anew without
  // the other font.
  VekgSystem->SetSystemGraphic("Skin", 0, 0);
  EXPECT_EQ(VekgSystem->SystemGraphicName, "");
  EXPECT_EQ(VekgSystem->FontKind, 0);
  EXPECT_EQ(VekgSystem->GetSystemGraphicName(), "Skin");
  EXPECT_FALSE(VekgSystem->GetSystemGraphic().UseMincho);
  // A system graphic that cannot be read raises the picture loader's error.
  EXPECT_ANY_THROW(VekgSystem->SetSystemGraphic("Missing", 0, 0));
}

TEST_F(SystemState, PlayingMusicKeepsTheRecordAndClearsStopped) {
  TVekMusic M;
  M.FileName = "Town";
  M.Volume = 60;
  // Stopping first sets the flag, so that the play below has something to clear.
  VekgSystem->StopMusic();
  EXPECT_TRUE(VekgSystem->MusicStopped);
  VekgSystem->PlayMusic(M);
  EXPECT_FALSE(VekgSystem->MusicStopped);
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Town");
  EXPECT_EQ(VekgSystem->CurrentMusic().Volume, 60);
  VekgSystem->FadeOutMusic(500);
  EXPECT_TRUE(VekgSystem->MusicStopped);
  // A second fade finds the music already stopped and must leave the flag set.
  VekgSystem->FadeOutMusic(500);
  EXPECT_TRUE(VekgSystem->MusicStopped);
  // The system's own record is passed back as the argument, so playing must not lose its name
  // while storing it again.
  VekgSystem->PlayMusic(VekgSystem->CurrentMusic());
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Town");
}

// A mono 8-bit PCM wave file of Samples samples at 11025 Hz.
std::string WaveFile(uint32_t Samples = 64) {
  // The header's numbers are written byte by byte, lowest first, as RIFF files demand.
  auto U32 = [](uint32_t V) { return std::string{char(V), char(V >> 8), char(V >> 16), char(V >> 24)}; };
  auto U16 = [](uint16_t V) { return std::string{char(V), char(V >> 8)}; };
  // Samples of 8 bits are unsigned, so silence is the middle value 0x80 and not 0.
  std::string Data(Samples, char(0x80));
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus the data, so 100 for
  // 64 samples. The format fields are PCM, one channel, 11025 samples and as many bytes a second,
  // blocks of one byte and 8 bits a sample.
  return "RIFF" + U32(36 + uint32_t(Data.size())) + "WAVE" + "fmt " + U32(16) + U16(1) + U16(1) + U32(11025) +
         U32(11025) + U16(1) + U16(8) + "data" + U32(uint32_t(Data.size())) + Data;
}

int LockedSlots() {
  int N = 0;
  // Without a player the count is 0, so a check for 0 tells something only while the audio is
  // still open.
  for (int32_t Slot = 0; Slot < 16; ++Slot)
    N += AudioSonarel && AudioSonarel->IsSlotLocked(Slot) ? 1 : 0;
  return N;
}

TEST_F(SystemState, ResetsAndSoundChangesNeverUseUpTheSoundSlots) {
  ASSERT_TRUE(AudioOpen());
  ASSERT_TRUE(AudioOpenWave());
  for (const char *Name : {"Cursor", "Decide", "Cancel", "Buzz", "Other"})
    Env.WriteGameFile(std::string("Sound/") + Name + ".wav", WaveFile());
  DbSystem->CursorSound.FileName = "Cursor";
  DbSystem->DecisionSound.FileName = "Decide";
  DbSystem->CancelSound.FileName = "Cancel";
  DbSystem->BuzzerSound.FileName = "Buzz";
  Root->Reset();
  EXPECT_EQ(LockedSlots(), 4);
  // There are 16 slots and each reset locks four sounds. If a reset did not free the old locks
  // first, the slots would run out after a few rounds.
  for (int I = 0; I < 40; ++I)
    Root->Reset();
  EXPECT_EQ(LockedSlots(), 4);
  TVekSound Other;
  Other.FileName = "Other";
  // Changing one sound must free the old lock and take one new one, so the count stays 4 and the
  // first entry names the new file.
  VekgSystem->SetCursorSound(Other);
  EXPECT_EQ(LockedSlots(), 4);
  EXPECT_NE(VekgSystem->GetLockedSounds()[0].find("Other"), std::string::npos);
  // A load brings other overrides without locking them; the next change
  // and the next reset still free what was locked.
  std::vector<uint8_t> Saved = SaveBytes();
  // The saved state names Other as the cursor sound, while this reset locks the sounds then in
  // force. After the load the names in force and the names locked differ.
  Root->Reset();
  LoadBytes(Saved);
  VekgSystem->SetCursorSound(DbSystem->CursorSound);
  EXPECT_EQ(LockedSlots(), 4);
  for (int I = 0; I < 20; ++I)
    Root->Reset();
  EXPECT_EQ(LockedSlots(), 4);
  // Destroying the root must free the locks. This is checked before AudioClose, since without a
  // player the count would be 0 anyway.
  Root.reset();
  EXPECT_EQ(LockedSlots(), 0);
  AudioClose();
}

TEST_F(SystemState, MoviesNeverUseUpTheSoundSlots) {
  ASSERT_TRUE(AudioOpen());
  ASSERT_TRUE(AudioOpenWave());
  for (const char *Name : {"Cursor", "Decide", "Cancel", "Buzz"})
    Env.WriteGameFile(std::string("Sound/") + Name + ".wav", WaveFile());
  DbSystem->CursorSound.FileName = "Cursor";
  DbSystem->DecisionSound.FileName = "Decide";
  DbSystem->CancelSound.FileName = "Cancel";
  DbSystem->BuzzerSound.FileName = "Buzz";
  Root->Reset();
  ASSERT_EQ(LockedSlots(), 4);
  // A movie closes the wave player for its length, opens it again and has
  // the system sounds locked anew; the slots the closed player held locked
  // are empty now and must not stay taken.
  for (int Movie = 0; Movie < 6; ++Movie) {
    ASSERT_TRUE(AudioCloseWave());
    ASSERT_TRUE(AudioOpenWave());
    // Opening the player again does not lock the sounds by itself here; this call does, and must
    // drop its record of the old locks first.
    VekgSystem->LockSystemSounds();
    EXPECT_EQ(LockedSlots(), 4) << "after movie " << Movie + 1;
  }
  // The four locked slots hold the four system sounds: unlocking them by
  // name frees every slot.
  Root->Reset();
  EXPECT_EQ(LockedSlots(), 4);
  Root.reset();
  EXPECT_EQ(LockedSlots(), 0);
  AudioClose();
}

TEST_F(SystemState, TheSameMusicTakesNewSettingsWithoutRestarting) {
  ASSERT_TRUE(AudioOpen());
  ASSERT_TRUE(AudioOpenWave());
  // Four seconds, so it still plays after the wait below.
  Env.WriteGameFile("Music/Song.wav", WaveFile(4 * 11025));
  TVekMusic M;
  M.FileName = "Song";
  VekgSystem->PlayMusic(M);
  ASSERT_TRUE(AudioIsMusicPlaying());
  // The wait moves the position to at least 1, so that going on can be told from a restart at 0.
  Env.Clock().SleepMs(1500);
  int32_t Before = AudioGetMusicPosition();
  ASSERT_GE(Before, 1);
  M.Volume = 40;
  // The same file is still playing, so only the volume changes and the position does not fall
  // back.
  VekgSystem->PlayMusic(M);
  EXPECT_GE(AudioGetMusicPosition(), Before);
  EXPECT_EQ(VekgSystem->CurrentMusic().Volume, 40);
  VekgSystem->StopMusic();
  // After a stop the same music is no longer playing, so it starts from the beginning.
  VekgSystem->PlayMusic(M);
  EXPECT_TRUE(AudioIsMusicPlaying());
  EXPECT_EQ(AudioGetMusicPosition(), 0);
  AudioClose();
}

TEST_F(SystemState, MessageFaceComesFromItsCell) {
  VekgSystem->FaceName = "FaceAlda";
  VekgSystem->FaceIndex = 5;
  // The sheet is built from the name and index set above. Cell 5 gives the pixel 6, which cannot
  // be mistaken for the 0 of an empty sheet below.
  VekgSystem->RefreshFace();
  EXPECT_EQ(VekgSystem->GetFaceSheet().ScanLine(0)[0], 6);
  // A loaded sheet is not enough; the face counts as shown only once FaceShown is set too.
  EXPECT_FALSE(VekgSystem->IsFaceShown());
  VekgSystem->FaceShown = true;
  EXPECT_TRUE(VekgSystem->IsFaceShown());
  VekgSystem->FaceName.clear();
  VekgSystem->RefreshFace();
  EXPECT_EQ(VekgSystem->GetFaceSheet().ScanLine(0)[0], 0);
  // FaceShown is still true here, but without a name there is no face to show.
  EXPECT_FALSE(VekgSystem->IsFaceShown());
}

TEST_F(SystemState, DefaultsAreNotWrittenButBlocksAndRecordsAre) {
  TMemoryStream Stream;
  VekgSystem->SaveToStream(Stream);
  std::vector<uint8_t> Bytes = Stream.Bytes();
  // Field 1 (the scene byte) always leads.
  ASSERT_GE(Bytes.size(), 3u);
  // Field number 1, length 1 and the value 0.
  EXPECT_EQ(Bytes[0], 1);
  EXPECT_EQ(Bytes[1], 1);
  EXPECT_EQ(Bytes[2], 0);
  // Field 42 (message position 2 by default) is not written.
  TVekgSystem Loaded;
  // The value is spoilt on purpose, so that the 2 read afterwards can only come from the load
  // putting defaults back before it reads.
  Loaded.MessagePosition = 0;
  Stream.SetPosition(0);
  Loaded.LoadFromStream(Stream);
  EXPECT_EQ(Loaded.MessagePosition, 2);
  EXPECT_EQ(Loaded.LastSaveSlot, 1);
}

TEST_F(SystemState, TheShellSeesTheSceneTheMessageStyleAndThePartysPlaceOnTheScreen) {
  // The context is fetched before the values change, so it has to read them from the system at
  // each call.
  TShellContext *Shell = ShellContext();
  VekgSystem->SceneNumber = 0;
  VekgSystem->MessageStyle = 1;
  EXPECT_EQ(Shell->SceneNumber(), 0);
  EXPECT_EQ(Shell->MessageStyle(), 1);
  EXPECT_EQ(Shell->SystemGraphic(), &VekgSystem->GetSystemGraphic());
  // The zoom on the map centres on the party: 16 pixels a tile, the view's
  // edge in map units (16 a pixel), the sprite's foot 8 right and 16 down.
  struct Case {
    int32_t X, Y, DisplayX, DisplayY;
    TPoint Want;
  } Cases[] = {
      {0, 0, 0, 0, {8, 16}},
      {3, 4, 0, 0, {56, 80}},
      {10, 7, 2560, 256, {8, 112}},
      {25, 20, 2560, 2048, {248, 208}},
  };
  for (const Case &C : Cases) {
    VekgParty->X = C.X;
    VekgParty->Y = C.Y;
    VekgMap->DisplayX = C.DisplayX;
    VekgMap->DisplayY = C.DisplayY;
    // For the third case x is 10 * 16 + 8 - 2560 / 16 = 8 and y is 7 * 16 + 16 - 256 / 16 = 112.
    EXPECT_EQ(Shell->PartyScreenPosition(), C.Want) << C.X << ", " << C.Y;
  }
}

} // namespace
} // namespace fbw::test
