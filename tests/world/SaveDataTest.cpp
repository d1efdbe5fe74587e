// The runtime-state root: a new game's state, save and load by section,
// the save counters, header-only reads, atomic saves and slot naming.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/AssetLookup.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/StringTable.h"
#include "shell/GameMain.h"
#include "tests/support/ShortRecords.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_CommonEvent.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"

namespace fbw::test {
namespace {

using SaveData = WorldTest;

// A record of a few plain fields, written as a later version of a section
// would write it.
class TLooseRecord : public TCatalogBaseItem {
public:
  void GetField(int32_t FieldId, TCatalogVarData &V, bool) override {
    switch (FieldId) {
    case 3:
      V.BindInteger("A", &A, 0);
      break;
    case 7:
      V.BindString("B", &B, false);
      break;
    case 131:
      V.BindInteger("MapSaveCount", &MapCount, 0);
      break;
    case 132:
      V.BindInteger("DatabaseSaveCount", &DbCount, 0);
      break;
    default:
      break;
    }
  }
  int32_t A = 0;
  std::string B;
  int32_t MapCount = 0, DbCount = 0;
};

TEST_F(SaveData, ResetGivesTheNewGameStateOfTheDatabase) {
  // The starting party lists a hero that has no record: it is left out.
  DbSystem->SetPartyMembers({2, 9, 1});
  Root->Reset();
  EXPECT_EQ(VekgPlayer->Count(), 3);
  ASSERT_EQ(VekgPartyInfo->GetMemberCount(), 2);
  EXPECT_EQ(VekgPartyInfo->GetMemberId(0), 2);
  EXPECT_EQ(VekgPartyInfo->GetMemberId(1), 1);
  EXPECT_EQ(VekgPartyInfo->GetMember(0)->GetName(), "Bren");
  EXPECT_EQ(VekgPartyInfo->GetMember(0)->GetLevel(), 4);
  EXPECT_EQ(VekgPartyInfo->GetMember(0)->Hp, 400);
  EXPECT_EQ(VekgTeleport->Count(), 1);
  EXPECT_EQ(VekgPicture->Count(), TVekgPicture::SlotCount);
  EXPECT_EQ(VekgCommonEvent->Count(), 2);
  EXPECT_EQ(VekgSystem->SceneNumber, 0);
  EXPECT_EQ(VekgSystem->MessagePosition, 2);
  EXPECT_TRUE(VekgSystem->MessageAvoidHero);
  EXPECT_EQ(VekgSystem->LastSaveSlot, 1);
  EXPECT_EQ(VekgSystem->GetTransition(stTeleportErase), DbSystem->TeleportEraseTransition);
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "(OFF)");
}

TEST_F(SaveData, ResetUndoesAGameInProgressButKeepsShownPictures) {
  VekgSystem->SetSwitch(3, 1);
  VekgSystem->SceneNumber = 5;
  VekgPartyInfo->GainGold(500);
  VekgPartyInfo->RemoveMember(1);
  VekgTeleport->SetDestination(4, 1, 1, false, 0);
  VekgPicture->Append(); // a 51st picture stays: slots are only made sure of
  Root->Reset();
  EXPECT_EQ(VekgSystem->GetSwitch(3), 0);
  EXPECT_EQ(VekgSystem->SceneNumber, 0);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 0);
  EXPECT_EQ(VekgPartyInfo->GetMemberCount(), 2);
  EXPECT_EQ(VekgTeleport->Count(), 1);
  EXPECT_EQ(VekgPicture->Count(), TVekgPicture::SlotCount + 1);
}

TEST_F(SaveData, ARootThatCannotBeBuiltLeavesNoSingletonBehind) {
  Root.reset();
  DbHeroes->GetById(1)->FaceName = "NoSuchFace";
  EXPECT_ANY_THROW(TVekgSaveData());
  EXPECT_EQ(VekgSystem, nullptr);
  EXPECT_EQ(VekgPlayer, nullptr);
  EXPECT_EQ(VekgPartyInfo, nullptr);
}

TEST_F(SaveData, NewGameWithoutStartPositionRaises) {
  try {
    Root->NewGame();
    FAIL() << "no exception";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "You must set a starting party position.");
  }
}

TEST_F(SaveData, NewGameFromAnEmptyMapTreeFileRaises) {
  // The header, no entries, no display order, selected id 0 and an empty
  // start-position record.
  std::vector<uint8_t> Bytes = {10};
  for (const char *P = "VekMapTree"; *P; ++P)
    Bytes.push_back(static_cast<uint8_t>(*P));
  for (int B : {0x00, 0x00, 0x00, 0x00})
    Bytes.push_back(static_cast<uint8_t>(B));
  TVekMapTree Tree;
  TMemoryStream In(Bytes);
  Tree.LoadTree(In);
  EXPECT_EQ(Tree.Count(), 0);
  Root->MapTree = &Tree;
  try {
    Root->NewGame();
    ADD_FAILURE() << "no exception";
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "You must set a starting party position.");
  }
  Root->MapTree = nullptr;
}

TEST_F(SaveData, NewGamePlacesThePartyOnTheStartPosition) {
  TVekMapTree Tree;
  Tree.StartPositions.Set(0, 5, 3, 4);
  Root->MapTree = &Tree;
  VekgSystem->SetSwitch(1, 1);
  Root->NewGame();
  EXPECT_EQ(VekgSystem->GetSwitch(1), 0);
  EXPECT_EQ(VekgParty->MapId, 5);
  EXPECT_EQ(VekgParty->X, 3);
  EXPECT_EQ(VekgParty->Y, 4);
  // With the map scene's teleport installed, the new game asks it instead.
  std::vector<int32_t> Asked;
  Root->StartTeleport = [&](int32_t MapId, int32_t X, int32_t Y, int32_t Facing) {
    Asked = {MapId, X, Y, Facing};
  };
  Root->NewGame();
  EXPECT_EQ(Asked, (std::vector<int32_t>{5, 3, 4, 0}));
  Root->MapTree = nullptr;
}

TEST_F(SaveData, SaveFileHasTheHeaderAndFifteenSectionsInOrder) {
  auto Sections = SplitSections(SaveBytes());
  ASSERT_EQ(Sections.size(), 15u);
  for (size_t I = 0; I < Sections.size(); ++I)
    EXPECT_EQ(Sections[I].first, 100 + static_cast<int32_t>(I));
  std::vector<uint8_t> File = SaveBytes();
  std::vector<uint8_t> Head(File.begin(), File.begin() + 12);
  std::vector<uint8_t> Expected = {11, 'V', 'e', 'k', 'S', 'a', 'v', 'e', 'D', 'a', 't', 'a'};
  EXPECT_EQ(Head, Expected);
}

TEST_F(SaveData, RoundTripOfEverySectionIsByteIdentical) {
  VekgSystem->SetSwitch(7, 1);
  VekgSystem->SetVariable(12, -40000);
  VekgSystem->SceneNumber = 1;
  VekgSystem->FrameCount = 12345;
  VekgSystem->SaveAllowed = false;
  VekgSystem->MessagePosition = 0;
  VekgSystem->SetTransition(stBattleEndShow, 7);
  TVekMusic Battle;
  Battle.FileName = "Fight";
  Battle.Volume = 80;
  VekgSystem->SetBattleMusic(Battle);
  VekgPartyInfo->AddItem(3, 5);
  VekgPartyInfo->AddItem(1, 2);
  VekgPartyInfo->GainGold(777);
  VekgPartyInfo->SetTimer(1, 30);
  VekgPartyInfo->StartTimer(1, true, false);
  VekgPartyInfo->CountBattle();
  VekgTeleport->SetDestination(12, 5, 6, true, 3);
  VekgTeleport->GetEscapePoint()->MapId = 2;
  VekgPlayer->GetById(1)->Name = "Zed";
  std::vector<uint8_t> First = SaveBytes();

  LoadBytes(First);
  EXPECT_EQ(VekgSystem->GetSwitch(7), 1);
  EXPECT_EQ(VekgSystem->GetVariable(12), -40000);
  EXPECT_EQ(VekgSystem->SceneNumber, 1);
  EXPECT_EQ(VekgSystem->FrameCount, 12345);
  EXPECT_FALSE(VekgSystem->SaveAllowed);
  EXPECT_EQ(VekgSystem->MessagePosition, 0);
  EXPECT_EQ(VekgSystem->GetTransition(stBattleEndShow), 7);
  EXPECT_EQ(VekgSystem->GetBattleMusic().FileName, "Fight");
  EXPECT_EQ(VekgPartyInfo->GetItemCount(3), 5);
  EXPECT_EQ(VekgPartyInfo->GetItemId(0), 1);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 777);
  EXPECT_EQ(VekgPartyInfo->GetTimerFrames(1), 30 * 60 + 59);
  EXPECT_TRUE(VekgPartyInfo->IsTimerVisible(1));
  EXPECT_EQ(VekgPartyInfo->GetBattleCount(), 1);
  EXPECT_EQ(VekgTeleport->Count(), 2);
  EXPECT_TRUE(VekgTeleport->GetById(12)->TurnSwitchOn);
  EXPECT_EQ(VekgTeleport->GetEscapePoint()->MapId, 2);
  EXPECT_EQ(VekgPlayer->GetById(1)->GetName(), "Zed");
  EXPECT_EQ(VekgSaveHeader->LeaderName, "Zed");

  EXPECT_EQ(SaveBytes(), First);
}

TEST_F(SaveData, FieldsOfSectionsBuiltLaterSurviveALoadAndASave) {
  TLooseRecord Loose;
  Loose.A = 41;
  Loose.B = "kept";
  std::vector<uint8_t> File =
      TSaveFileBuilder().Section(102, Loose).Section(112, Loose).Bytes();
  LoadBytes(File);
  auto Sections = SplitSections(SaveBytes());
  TMemoryStream Expected;
  Loose.SaveToStream(Expected);
  EXPECT_EQ(Sections[2].second, Expected.Bytes());  // screen effects
  EXPECT_EQ(Sections[12].second, Expected.Bytes()); // panorama
}

TEST_F(SaveData, SectionsInAnyOrderAndUnknownIdsLoad) {
  TVekgSystem System;
  System.SetSwitch(2, 1);
  TVekgPartyInfo Party;
  Party.GainGold(30);
  std::vector<uint8_t> Junk = {1, 2, 3};
  std::vector<uint8_t> File =
      TSaveFileBuilder().Section(109, Party).Section(7, Junk).Section(101, System).Section(250, Junk).Bytes();
  LoadBytes(File);
  EXPECT_EQ(VekgSystem->GetSwitch(2), 1);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 30);
}

TEST_F(SaveData, ASectionReadShortOrLongDoesNotDisturbTheNext) {
  TVekgPartyInfo Party;
  Party.GainGold(55);
  // Section 110 claims two bytes more than its list uses; section 112 is
  // cut off inside its body and the reader moves on by its stated length.
  TMemoryStream Teleports;
  VekgTeleport->SaveToStream(Teleports);
  std::vector<uint8_t> Long = Teleports.Bytes();
  Long.push_back(0x55);
  Long.push_back(0x66);
  std::vector<uint8_t> File = TSaveFileBuilder().Section(110, Long).Section(109, Party).Bytes();
  LoadBytes(File);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 55);
  EXPECT_EQ(VekgTeleport->Count(), 1);
}

TEST_F(SaveData, AFileEndingAfterTheHeaderLoadsAsANewGame) {
  VekgSaveHeader->LeaderName = "Someone";
  TMemoryStream Header;
  VekgSaveHeader->SaveToStream(Header);
  VekgSystem->SetSwitch(1, 1);
  VekgPartyInfo->GainGold(10);
  LoadBytes(TSaveFileBuilder().Section(100, Header.Bytes()).Bytes());
  EXPECT_EQ(VekgSaveHeader->LeaderName, "Alda");
  EXPECT_EQ(VekgSystem->GetSwitch(1), 0);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 0);
  EXPECT_EQ(VekgPartyInfo->GetMemberCount(), 2);
}

TEST_F(SaveData, WrongHeaderIsAReadError) {
  TMemoryStream Stream;
  WriteBerString(Stream, "VekSaveDatb");
  Stream.SetPosition(0);
  try {
    Root->LoadFromStream(Stream);
    FAIL() << "no exception";
  } catch (const EReadError &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a \"shigunichi\" that does not exist.");
  }
}

TEST_F(SaveData, NegativeSectionLengthIsAReadErrorNotAnEndlessLoop) {
  std::vector<uint8_t> File = TSaveFileBuilder().Raw({101, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}).Bytes();
  TMemoryStream Stream(File);
  EXPECT_THROW(Root->LoadFromStream(Stream), EReadError);
}

TEST_F(SaveData, HeaderOfAnEmptyPartyHasNoLeaderAndNoFaces) {
  while (VekgPartyInfo->GetMemberCount() > 0)
    VekgPartyInfo->RemoveMember(VekgPartyInfo->GetMemberId(0));
  auto Sections = SplitSections(SaveBytes());
  // SaveTime (id 1, 8 bytes), then the end marker: no name, level, points or faces.
  ASSERT_EQ(Sections[0].second.size(), 11u);
  EXPECT_EQ(Sections[0].second[0], 1);
  EXPECT_EQ(Sections[0].second[1], 8);
  EXPECT_EQ(Sections[0].second[10], 0);
  EXPECT_EQ(VekgSaveHeader->LeaderLevel, 0);
  EXPECT_EQ(VekgSaveHeader->LeaderHp, 0);
  EXPECT_EQ(VekgSaveHeader->GetFaceName(0), "");
}

TEST_F(SaveData, HeaderSummarisesTheParty) {
  VekgPartyInfo->AddMember(3);
  SaveBytes();
  EXPECT_DOUBLE_EQ(VekgSaveHeader->SaveTime, FixedSaveTime);
  EXPECT_EQ(VekgSaveHeader->LeaderName, "Alda");
  EXPECT_EQ(VekgSaveHeader->LeaderLevel, 2);
  EXPECT_EQ(VekgSaveHeader->LeaderHp, 200);
  EXPECT_EQ(VekgSaveHeader->GetFaceName(0), "FaceAlda");
  EXPECT_EQ(VekgSaveHeader->GetFaceIndex(1), 2);
  EXPECT_EQ(VekgSaveHeader->GetFaceName(2), "FaceCato");
  EXPECT_EQ(VekgSaveHeader->GetFaceName(3), "");
  EXPECT_EQ(VekgSaveHeader->GetFaceName(7), "");
  EXPECT_EQ(VekgSaveHeader->GetFaceIndex(-1), 0);
}

// ---- save counters ----

TEST_F(SaveData, PartyStoresTheDatabaseCounterWhenSaving) {
  DbSystem->SaveCounter = 17;
  auto Sections = SplitSections(SaveBytes());
  EXPECT_EQ(VekgParty->DatabaseSaveCount, 17);
}

TEST_F(SaveData, CommonEventsLoadOnlyWhileTheDatabaseCounterMatches) {
  struct Case {
    int32_t SavedCounter, DatabaseCounter;
    bool Kept;
  };
  for (Case C : {Case{5, 5, true}, Case{5, 6, false}}) {
    DbSystem->SaveCounter = C.DatabaseCounter;
    TLooseRecord Party;
    Party.DbCount = C.SavedCounter;
    // Common event 1 with its interpreter in the middle of a list.
    TVekEventScriptList Commands;
    Commands.Add(12110, 0, "", {1});
    Commands.Add(0, 0, "", {});
    TVekgCommonEventItem Entry(1);
    Entry.Interpreter->StartScript(0, Commands);
    TMemoryStream Events;
    WriteBerInteger(Events, 1);
    WriteBerInteger(Events, 1);
    Entry.SaveToStream(Events);
    LoadBytes(TSaveFileBuilder().Section(104, Party).Section(114, Events.Bytes()).Bytes());
    ASSERT_GE(VekgCommonEvent->Count(), 1);
    EXPECT_EQ(!VekgCommonEvent->GetById(1)->IsIdle(), C.Kept) << C.SavedCounter << " " << C.DatabaseCounter;
  }
}

TEST_F(SaveData, MapInterpreterAndMapEventsLoadOnlyWhileTheMapCounterMatches) {
  struct Case {
    int32_t SavedCounter;
    bool Kept;
  };
  // The map file now loaded was saved three times.
  VekgMap->LoadedMapSaveCounter = 3;
  for (Case C : {Case{3, true}, Case{2, false}}) {
    TLooseRecord Party;
    Party.MapCount = C.SavedCounter;
    TVekgRegularScripter Script;
    Script.WaitCount = 5;
    // The map's event list (field 11, no events) and a field beside it.
    TMemoryStream Map;
    for (std::vector<uint8_t> Field : {std::vector<uint8_t>{5, 1, 9}, std::vector<uint8_t>{11, 1, 0}})
      Map.WriteBuffer(Field.data(), static_cast<int64_t>(Field.size()));
    Map.WriteByte(0);
    LoadBytes(TSaveFileBuilder().Section(104, Party).Section(111, Map.Bytes()).Section(113, Script).Bytes());
    EXPECT_EQ(!VekgScripter->IsEmpty(), C.Kept) << C.SavedCounter;
    auto Sections = SplitSections(SaveBytes());
    // A save always writes the events the map holds now (here none) after field 5.
    const std::vector<uint8_t>& Saved = Sections[11].second;
    const std::vector<uint8_t> Prefix{5, 1, 9, 11, 1, 0};
    ASSERT_GE(Saved.size(), Prefix.size() + 1);
    EXPECT_TRUE(std::equal(Prefix.begin(), Prefix.end(), Saved.begin())) << C.SavedCounter;
    // A new save stores the counter of the map file now loaded.
    EXPECT_EQ(VekgParty->MapSaveCount, 3);
  }
}

// ---- header-only reads ----

TEST_F(SaveData, HeaderOnlyReadChangesNothingButTheHeader) {
  // A file whose system section comes before its header.
  TVekgSystem System;
  System.SetSwitch(4, 1);
  System.SceneNumber = 3;
  // The header as the writer of another game left it.
  struct THeader : TCatalogBaseItem {
    void GetField(int32_t FieldId, TCatalogVarData &V, bool) override {
      if (FieldId == 11)
        V.BindString("LeaderName", &Name, true);
      if (FieldId == 12)
        V.BindInteger("LeaderLevel", &Level, 0);
    }
    std::string Name = "Other";
    int32_t Level = 50;
  } Header;
  TVekgPartyInfo Party;
  Party.GainGold(999);
  std::vector<uint8_t> File =
      TSaveFileBuilder().Section(101, System).Section(100, Header).Section(109, Party).Bytes();
  Env.WriteFile(Root->GetSlotFileName(2), std::string(File.begin(), File.end()));
  VekgSystem->SceneNumber = 5;
  VekgPartyInfo->GainGold(12);

  EXPECT_TRUE(Root->LoadSlotHeader(2));
  EXPECT_EQ(VekgSaveHeader->LeaderName, "Other");
  EXPECT_EQ(VekgSaveHeader->LeaderLevel, 50);
  EXPECT_EQ(VekgSystem->SceneNumber, 5);
  EXPECT_EQ(VekgSystem->GetSwitch(4), 0);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 12);
}

TEST_F(SaveData, HeaderOnlyReadOfMissingOrDamagedSlotsAnswersFalse) {
  VekgSaveHeader->LeaderName = "Before";
  EXPECT_FALSE(Root->LoadSlotHeader(4));
  EXPECT_EQ(VekgSaveHeader->LeaderName, "");
  Env.WriteFile(Root->GetSlotFileName(5), "garbage that is no save");
  EXPECT_FALSE(Root->LoadSlotHeader(5));
  std::vector<uint8_t> Cut = TSaveFileBuilder().Raw({100, 40, 1, 8, 0}).Bytes();
  Env.WriteFile(Root->GetSlotFileName(6), std::string(Cut.begin(), Cut.end()));
  EXPECT_FALSE(Root->LoadSlotHeader(6));
  EXPECT_EQ(VekgPartyInfo->GetMemberCount(), 2);
}

TEST_F(SaveData, SlotsSaveAndLoad) {
  EXPECT_FALSE(Root->LoadSlot(1));
  VekgPartyInfo->GainGold(321);
  VekgSystem->SetVariable(1, 99);
  Root->SaveSlot(1);
  Root->Reset();
  EXPECT_TRUE(Root->LoadSlot(1));
  EXPECT_FALSE(Root->HeaderOnly);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 321);
  EXPECT_EQ(VekgSystem->GetVariable(1), 99);
  EXPECT_TRUE(Root->LoadSlotHeader(1));
  EXPECT_TRUE(Root->HeaderOnly);
  EXPECT_EQ(VekgSaveHeader->LeaderName, "Alda");
}

TEST_F(SaveData, DamagedSlotRaisesOnAFullLoad) {
  Env.WriteFile(Root->GetSlotFileName(3), std::string("\x0bVekSaveDatX", 12));
  EXPECT_THROW(Root->LoadSlot(3), EReadError);
}

TEST_F(SaveData, ASaveOfTooManyShortRecordsForItsBytesIsAReadError) {
  // Records stored as their id and end marker alone, far more of them than
  // 64 bytes of memory for each byte of the file could hold (each picture has
  // two sheets, each hero record a pop-up sheet); a few of them load.
  for (int32_t Section : {103, 108}) {
    EXPECT_THROW(LoadBytes(TSaveFileBuilder().Section(Section, ShortRecords(10000)).Bytes()), EReadError) << Section;
    EXPECT_NO_THROW(LoadBytes(TSaveFileBuilder().Section(Section, ShortRecords(60)).Bytes())) << Section;
  }
}

TEST_F(SaveData, NamedPipesInPlaceOfSaveAndMapFilesAreNeverWaitedFor) {
  // Without a writer a named pipe holds an ordinary open for ever.
  const std::string Slot = Root->GetSlotFileName(7);
  const std::string MapFile = Env.GameDir() + "Map0003.vmu";
  ASSERT_EQ(::mkfifo(Slot.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(MapFile.c_str(), 0644), 0);
  // A slot that is no file holds no save.
  EXPECT_EQ(test::ExitOfChildWithin(5, [&] { return !Root->LoadSlot(7); }), 0) << "-1: it hung";
  EXPECT_EQ(test::ExitOfChildWithin(5, [&] { return !Root->LoadSlotHeader(7); }), 0) << "-1: it hung";
  // A map that cannot be opened raises the file-open error.
  EXPECT_EQ(test::ExitOfChildWithin(5,
                                    [&] {
                                      TVekMap Map;
                                      try {
                                        Map.LoadById(3);
                                      } catch (const EFOpenError &) {
                                        return true;
                                      }
                                      return false;
                                    }),
            0)
      << "-1: it hung";
}

// Without a fixed source a save's time stamp is the platform clock's date:
// under the harness the virtual one, so two saves a second apart (in a run
// that takes far less) are a second apart, and a replay's stamps repeat.
TEST_F(SaveData, TheSaveTimeIsThePlatformClocksDate) {
  VekgSaveHeader->NowSource = nullptr;
  SaveBytes();
  const double First = VekgSaveHeader->SaveTime;
  EXPECT_DOUBLE_EQ(First, HeadlessClock::StartDays);
  Env.Clock().AdvanceTo(Env.Clock().NowMs() + 1000);
  SaveBytes();
  EXPECT_NEAR((VekgSaveHeader->SaveTime - First) * 86400.0, 1.0, 1e-6);
}

// ---- atomic saves ----

TEST_F(SaveData, AFailedSaveLeavesThePreviousSaveWhole) {
  VekgPartyInfo->GainGold(100);
  Root->SaveSlot(1);
  std::string Before = ScopedHeadlessPlatform::ReadFile(Root->GetSlotFileName(1));
  ASSERT_FALSE(Before.empty());
  // A party member without a hero record makes building the save fail.
  VekgPartyInfo->AddMember(3);
  VekgPlayer->DeleteById(3);
  EXPECT_THROW(Root->SaveSlot(1), Exception);
  EXPECT_EQ(ScopedHeadlessPlatform::ReadFile(Root->GetSlotFileName(1)), Before);
}

TEST_F(SaveData, OnlyASuccessfulSaveOfASlotRemovesItsLeftOverTemporaries) {
  // The temporary file of a save cut short by a crash, of a process long gone.
  const std::string LeftOver = Root->GetSlotFileName(4) + ".tmp4194305";
  const std::string OtherSlot = Root->GetSlotFileName(5) + ".tmp4194305";
  Env.WriteFile(LeftOver, "half a save");
  Env.WriteFile(OtherSlot, "half a save");
  VekgPartyInfo->AddMember(3);
  VekgPlayer->DeleteById(3); // building this save fails
  EXPECT_THROW(Root->SaveSlot(4), Exception);
  EXPECT_TRUE(Env.Exists(LeftOver));
  VekgPartyInfo->RemoveMember(3);
  Root->SaveSlot(4);
  EXPECT_FALSE(Env.Exists(LeftOver));
  EXPECT_TRUE(Env.Exists(OtherSlot));
  EXPECT_TRUE(Root->LoadSlot(4));
}

TEST_F(SaveData, ASaveThatCannotBeWrittenRaisesAndKeepsTheOldFile) {
  Root->SaveSlot(2);
  std::string Path = Root->GetSlotFileName(2);
  std::string Before = ScopedHeadlessPlatform::ReadFile(Path);
  // A folder in the way of the slot file: the new file cannot replace it.
  std::string Blocked = Root->GetSlotFileName(8);
  Platform::Current().files->CreateFolder(Blocked);
  EXPECT_THROW(Root->SaveSlot(8), Exception);
  EXPECT_TRUE(Platform::Current().files->FolderExists(Blocked));
  EXPECT_EQ(ScopedHeadlessPlatform::ReadFile(Path), Before);
}

TEST_F(SaveData, SaveFileBytesAreTheStreamForm) {
  Root->SaveSlot(9);
  std::vector<uint8_t> Bytes = SaveBytes();
  EXPECT_EQ(ScopedHeadlessPlatform::ReadFile(Root->GetSlotFileName(9)),
            std::string(Bytes.begin(), Bytes.end()));
}

// ---- slot names ----

TEST_F(SaveData, SlotFilesLieInTheGameFolder) {
  ExeReadOnly = false;
  EXPECT_EQ(Root->GetSlotFileName(3), Env.GameDir() + "Save03.vsd");
  EXPECT_EQ(Root->GetSlotFileName(12), Env.GameDir() + "Save12.vsd");
  EXPECT_EQ(Root->GetSlotFileName(123), Env.GameDir() + "Save123.vsd");
}

TEST_F(SaveData, ReadOnlyProgramSavesUnderTheDocumentsFolder) {
  bool WasReadOnly = ExeReadOnly;
  std::string WasName = GameFolderName;
  ExeReadOnly = true;
  GameFolderName = "MyGame";
  std::string Folder = DocumentsFolder() + "MyGame/";
  std::string Slot3 = Root->GetSlotFileName(3);
  EXPECT_EQ(Slot3, Folder + "Save03.vsd");
  EXPECT_TRUE(Platform::Current().files->FolderExists(Folder));
  EXPECT_EQ(Root->GetSlotFileName(12), Folder + "Save12.vsd");
  VekgPartyInfo->GainGold(5);
  Root->SaveSlot(3);
  EXPECT_TRUE(ScopedHeadlessPlatform::Exists(Slot3));
  EXPECT_FALSE(ScopedHeadlessPlatform::Exists(Env.GameDir() + "Save03.vsd"));
  ExeReadOnly = WasReadOnly;
  GameFolderName = WasName;
}

} // namespace
} // namespace fbw::test
